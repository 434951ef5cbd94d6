// Draws the page's icons with the game's own pictures and rasteriser and writes
// them as PNG files: make_icons OUT_FOLDER (run under node at build time).
#include <cstdint>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "draw_list/picture_book.h"
#include "platform/asset_files.h"
#include "window/raster.h"

namespace {

std::uint32_t Crc(const std::string& bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const unsigned char c : bytes) {
    crc ^= c;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void Big(std::string& out, std::uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out += static_cast<char>((v >> s) & 0xFF);
}

void Chunk(std::string& png, const char* type, const std::string& data) {
  Big(png, static_cast<std::uint32_t>(data.size()));
  const std::string body = std::string(type, 4) + data;
  png += body;
  Big(png, Crc(body));
}

// An RGBA picture as a PNG with stored (uncompressed) deflate blocks.
std::string Png(const std::uint8_t* rgba, int w, int h) {
  std::string raw;
  for (int y = 0; y < h; ++y) {
    raw += '\0';
    raw.append(reinterpret_cast<const char*>(rgba + static_cast<size_t>(y) * w * 4), static_cast<size_t>(w) * 4);
  }
  std::string z = "\x78\x01";
  std::uint32_t a = 1, b = 0;
  for (const unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  for (size_t at = 0; at < raw.size() || at == 0; at += 65535) {
    const size_t n = std::min<size_t>(65535, raw.size() - at);
    z += static_cast<char>(at + n >= raw.size() ? 1 : 0);
    z += static_cast<char>(n & 0xFF);
    z += static_cast<char>(n >> 8);
    z += static_cast<char>(~n & 0xFF);
    z += static_cast<char>((~n >> 8) & 0xFF);
    z.append(raw, at, n);
    if (raw.empty()) break;
  }
  Big(z, (b << 16) | a);
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  Big(header, static_cast<std::uint32_t>(w));
  Big(header, static_cast<std::uint32_t>(h));
  header += std::string("\x08\x06\x00\x00\x00", 5);
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", z);
  Chunk(png, "IEND", "");
  return png;
}

void Draw(brawlnova::Raster& raster, const std::vector<brawlnova::Shape>& shapes, float x, float y, float w, float h,
          brawlnova::DrawColor tint) {
  using brawlnova::Shape;
  const bool multiply = !brawlnova::TakesTint(shapes);
  const float unit = std::min(w, h);
  for (const Shape& s : shapes) {
    const brawlnova::DrawColor color = brawlnova::ShapeColor(s, tint, multiply);
    switch (s.kind) {
      case Shape::Kind::Rect:
        raster.RoundRect(x + s.rect.x * w, y + s.rect.y * h, s.rect.w * w, s.rect.h * h, s.radius * unit, color);
        break;
      case Shape::Kind::Circle: raster.Circle(x + s.center.x * w, y + s.center.y * h, s.radius * unit, color); break;
      case Shape::Kind::Polygon: {
        std::vector<brawlnova::DrawPoint> points;
        for (const auto& p : s.points) points.push_back({x + p.x * w, y + p.y * h});
        raster.Polygon(points, color);
        break;
      }
      case Shape::Kind::Line:
        raster.Capsule({x + s.points[0].x * w, y + s.points[0].y * h}, {x + s.points[1].x * w, y + s.points[1].y * h},
                       s.width * unit, color);
        break;
      case Shape::Kind::Text: break;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_icons OUT_FOLDER\n";
    return 2;
  }
  const brawlnova::AssetFiles files = brawlnova::AssetFiles::Embedded();
  const std::string* json = files.Find("pictures.json");
  brawlnova::PictureBook book;
  std::string error;
  if (!json || !book.Load(*json, {}, error)) {
    std::cerr << "make_icons: " << error << "\n";
    return 1;
  }
  for (const int size : {192, 512}) {
    brawlnova::Raster raster(size, size);
    const float s = static_cast<float>(size);
    raster.RoundRect(0, 0, s, s, s * 0.18f, {10, 14, 20, 255});
    if (const auto* back = book.Find("stage_stadium")) Draw(raster, *back, 0, 0, s, s, {255, 255, 255, 255});
    if (const auto* star = book.Find("star")) Draw(raster, *star, s * 0.2f, s * 0.2f, s * 0.6f, s * 0.6f, {255, 200, 40, 255});
    const std::string path = std::string(argv[1]) + "/icon-" + std::to_string(size) + ".png";
    std::ofstream(path, std::ios::binary) << Png(raster.pixels(), size, size);
  }
  return 0;
}
