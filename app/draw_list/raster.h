#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "draw_list/draw_list.h"
#include "platform/picture.h"

namespace brawlnova {

// A small software rasterizer for pictures and figures: anti-aliased shapes
// blended over a buffer of straight-alpha pixels, bytes R, G, B, A in memory.
class Raster {
 public:
  Raster(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }
  std::uint8_t* pixels() { return reinterpret_cast<std::uint8_t*>(pixels_.data()); }
  const std::uint32_t* data() const { return pixels_.data(); }
  // Whether every pixel is fully opaque (the picture can be copied without blending).
  bool Opaque() const;

  void RoundRect(float x, float y, float w, float h, float radius, DrawColor color);
  void RoundRectOutline(float x, float y, float w, float h, float radius, float thickness, DrawColor color);
  void Circle(float cx, float cy, float r, DrawColor color);
  void Capsule(DrawPoint a, DrawPoint b, float width, DrawColor color);
  void Polygon(const std::vector<DrawPoint>& points, DrawColor color);
  // Blends a coverage mask (0..255) of mw x mh at (x, y) in a colour.
  void Mask(const std::uint8_t* mask, int pitch, int mw, int mh, int x, int y, DrawColor color);
  // Clears pixels right of the column: a filled picture cut at its fraction.
  void CutRightOf(int column);

 private:
  void Blend(int x, int y, DrawColor color, float coverage);
  int width_, height_;
  std::vector<std::uint32_t> pixels_;
};

// Draws a text shape into its box (raster pixels) in a colour: the back end's fonts.
using RasterText = std::function<void(Raster& raster, const Shape& text, const DrawRect& box, DrawColor color)>;

// Draws a picture's shapes (coordinates are fractions of the raster) in an image's tint;
// texts go to `text`, and are left out without one.
void RasterShapes(Raster& raster, const std::vector<Shape>& shapes, DrawColor tint, const RasterText& text = {});

// A picture's shapes drawn at width x height pixels, texts left out: for a display
// too coarse for letters (the terminal's half blocks).
Picture RasterPicture(const std::vector<Shape>& shapes, int width, int height, DrawColor tint);

}  // namespace brawlnova
