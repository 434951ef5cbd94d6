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
#include "draw_list/raster.h"

#include "web/png_writer.h"

namespace {

// Shape coordinates are fractions of the target box, so one picture fits any icon size: this maps
// them to pixels and paints in list order, later shapes over earlier ones. Text shapes are
// skipped. For each size, main lays down a dark rounded square, then calls this for the backdrop
// and again for the star, so that order decides what stays on top.
void Draw(brawlnova::Raster& raster, const std::vector<brawlnova::Shape>& shapes, float x, float y, float w, float h,
          brawlnova::DrawColor tint) {
  using brawlnova::Shape;
  const bool multiply = !brawlnova::TakesTint(shapes);
  // Radii and line widths scale by the shorter side, so circles stay round in a box that is not
  // square.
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
        // A line needs at least two points; further ones are ignored.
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
  // Each size is drawn afresh from the shapes, not scaled from the other, and a picture missing
  // from the book is left out.
  for (const int size : {192, 512}) {
    brawlnova::Raster raster(size, size);
    const float s = static_cast<float>(size);
    raster.RoundRect(0, 0, s, s, s * 0.18f, {10, 14, 20, 255});
    if (const auto* back = book.Find("stage_stadium")) Draw(raster, *back, 0, 0, s, s, {255, 255, 255, 255});
    // The star is inset by a fifth on each side: at 192 it spans 38.4 to 153.6.
    if (const auto* star = book.Find("star")) Draw(raster, *star, s * 0.2f, s * 0.2f, s * 0.6f, s * 0.6f, {255, 200, 40, 255});
    const std::string path = std::string(argv[1]) + "/icon-" + std::to_string(size) + ".png";
    // Binary mode keeps newline bytes in the PNG from being translated; the folder must already
    // exist, as a stream does not create it.
    std::ofstream(path, std::ios::binary) << brawlnova::png_writer::Png(raster.pixels(), size, size);
  }
  return 0;
}
