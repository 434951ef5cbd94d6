#pragma once
#include <cairo.h>

#include <cstdint>
#include <vector>

#include "draw_list/draw_list.h"

namespace brawlnova {

// Draws a figure's shapes (limbs, heads, sparks; coordinates in window pixels) with
// cairo's anti-aliased vector fill into a buffer covering just their extent. The
// buffer is kept between frames and grows only when a larger figure needs it.
class FigureCanvas {
 public:
  FigureCanvas() = default;
  ~FigureCanvas();
  FigureCanvas(const FigureCanvas&) = delete;
  FigureCanvas& operator=(const FigureCanvas&) = delete;

  // Draws shapes [first, last); false when they cover nothing or more than the canvas allows.
  bool Draw(const std::vector<Shape>& shapes, size_t first, size_t last);
  // Where each run of neighbouring shapes ends: shapes far apart (the pitch's marks
  // across the whole arena) are drawn apart, so no buffer spans the empty room between.
  static void Runs(const std::vector<Shape>& shapes, std::vector<size_t>& ends);
  // Where the drawn pixels go on the window, and their size.
  int x() const { return x_; }
  int y() const { return y_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // Copies the drawn pixels as straight-alpha bytes R, G, B, A, rows `pitch` bytes apart.
  void CopyRgba(std::uint8_t* out, int pitch) const;

 private:
  bool Reserve(int width, int height);

  cairo_surface_t* surface_ = nullptr;
  cairo_t* cairo_ = nullptr;
  int capacityW_ = 0, capacityH_ = 0;
  int x_ = 0, y_ = 0, width_ = 0, height_ = 0;
};

}  // namespace brawlnova
