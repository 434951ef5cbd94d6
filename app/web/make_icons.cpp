// Draws the page's icons with the game's own pictures and rasteriser and writes
// them as PNG files: make_icons OUT_FOLDER (run under node at build time).
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "draw_list/picture_book.h"
#include "platform/asset_files.h"
#include "window/raster.h"

#include <emscripten.h>

// clang-format off
// zlib's deflate, from node, into a buffer the caller frees.
EM_JS(std::uint8_t*, deflate_js, (const std::uint8_t* data, int size, int* outSize), {
  const packed = require("zlib").deflateSync(Buffer.from(HEAPU8.subarray(data, data + size)), {level: 9});
  const at = _malloc(packed.length);
  HEAPU8.set(packed, at);
  HEAP32[outSize >> 2] = packed.length;
  return at;
});
// clang-format on

namespace {

std::string Deflate(const std::string& raw) {
  int size = 0;
  std::uint8_t* packed = deflate_js(reinterpret_cast<const std::uint8_t*>(raw.data()), static_cast<int>(raw.size()), &size);
  std::string out(reinterpret_cast<const char*>(packed), static_cast<size_t>(size));
  std::free(packed);
  return out;
}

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

// An RGBA picture as a PNG.
std::string Png(const std::uint8_t* rgba, int w, int h) {
  std::string raw;
  for (int y = 0; y < h; ++y) {
    raw += '\0';
    raw.append(reinterpret_cast<const char*>(rgba + static_cast<size_t>(y) * w * 4), static_cast<size_t>(w) * 4);
  }
  std::string z = Deflate(raw);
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
