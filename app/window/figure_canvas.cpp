/*
 * Renders filled and stroked vector shapes with cairo into an offscreen buffer and hands the
 * pixels out as straight-alpha bytes. A caller splits a shape list with Runs, then calls Draw for
 * each run and, when that returns true, reads the position, size and CopyRgba, which all describe
 * the latest Draw. Extents drive both steps: Runs compares their areas to choose the splits, and
 * Draw renders their union. The surface may be larger than that union, so only its top-left width
 * by height pixels hold the figure.
 */
#include "window/figure_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace brawlnova {

namespace {

constexpr int kMaxSide = 8192;

// Starts inside out, so the first point grown into it sets all four sides, and Area stays 0 until
// then.
struct Extent {
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  void Grow(float x, float y, float pad) {
    x0 = std::min(x0, x - pad);
    y0 = std::min(y0, y - pad);
    x1 = std::max(x1, x + pad);
    y1 = std::max(y1, y + pad);
  }
  void Grow(const Extent& o) {
    Grow(o.x0, o.y0, 0);
    Grow(o.x1, o.y1, 0);
  }
  float Area() const { return x1 > x0 && y1 > y0 ? (x1 - x0) * (y1 - y0) : 0; }
};

// The pixels a shape may touch, with room for its width and smoothed edge.
Extent ExtentOf(const Shape& s) {
  Extent e;
  // One pad serves strokes and circles. A line of width 6 gets 8 on each side, though its stroke
  // reaches only 3 from the centre line.
  const float pad = std::max(s.width, s.radius) + 2;
  if (s.kind == Shape::Kind::Circle) e.Grow(s.center.x, s.center.y, pad);
  if (s.kind == Shape::Kind::Rect) {
    // A rectangle's radius only rounds its corners inwards, so the smoothing margin of 2 is
    // enough.
    e.Grow(s.rect.x, s.rect.y, 2);
    e.Grow(s.rect.right(), s.rect.bottom(), 2);
  }
  for (const DrawPoint& p : s.points) e.Grow(p.x, p.y, pad);
  return e;
}

void SetColor(cairo_t* cr, DrawColor c) { cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0); }

void RoundRectPath(cairo_t* cr, const DrawRect& r, float radius) {
  // The radius is limited to half the shorter side, or the corner arcs would overlap: a 40 by 10
  // rectangle with radius 9 gets 5, which makes round ends.
  const double k = std::clamp(static_cast<double>(radius), 0.0, std::min(r.w, r.h) / 2.0);
  if (k < 0.5) {
    cairo_rectangle(cr, r.x, r.y, r.w, r.h);
    return;
  }
  cairo_new_sub_path(cr);
  // cairo joins each arc to the end of the one before with a straight line, so the four corners
  // also draw the sides.
  cairo_arc(cr, r.right() - k, r.y + k, k, -M_PI / 2, 0);
  cairo_arc(cr, r.right() - k, r.bottom() - k, k, 0, M_PI / 2);
  cairo_arc(cr, r.x + k, r.bottom() - k, k, M_PI / 2, M_PI);
  cairo_arc(cr, r.x + k, r.y + k, k, M_PI, 1.5 * M_PI);
  cairo_close_path(cr);
}

}  // namespace

FigureCanvas::~FigureCanvas() {
  if (cairo_) cairo_destroy(cairo_);
  if (surface_) cairo_surface_destroy(surface_);
}

// Each axis keeps its largest size so far: 300 by 100 followed by a request for 100 by 300 gives
// 300 by 300. Growing loses the old pixels, which is fine because Draw clears its region first.
bool FigureCanvas::Reserve(int width, int height) {
  if (width <= capacityW_ && height <= capacityH_) return true;
  if (cairo_) cairo_destroy(cairo_);
  if (surface_) cairo_surface_destroy(surface_);
  capacityW_ = std::max(width, capacityW_);
  capacityH_ = std::max(height, capacityH_);
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, capacityW_, capacityH_);
  cairo_ = cairo_create(surface_);
  // A context made on a failed surface carries the error, so this one check covers both creations.
  // Resetting the capacity to 0 makes the next call try again.
  if (cairo_status(cairo_) != CAIRO_STATUS_SUCCESS) {
    cairo_destroy(cairo_);
    cairo_surface_destroy(surface_);
    cairo_ = nullptr;
    surface_ = nullptr;
    capacityW_ = capacityH_ = 0;
    return false;
  }
  return true;
}

void FigureCanvas::Runs(const std::vector<Shape>& shapes, std::vector<size_t>& ends) {
  // Drawing shapes one after another over the window gives the same picture as
  // drawing them together first, so a run ends where joining would mostly add emptiness.
  ends.clear();
  Extent run;
  float covered = 0;
  for (size_t i = 0; i < shapes.size(); ++i) {
    const Extent e = ExtentOf(shapes[i]);
    Extent joined = run;
    joined.Grow(e);
    // Two circles of radius 8 have padded extents of 20 by 20, area 400 each. With centres 1000
    // apart on one row the union is 1020 by 20 = 20400, above 2 * 800 + 4096 = 5696, so they
    // split; 100 apart it is 2400 and they stay together.
    if (i > 0 && joined.Area() > 2 * (covered + e.Area()) + 4096) {
      ends.push_back(i);
      run = e;
      covered = e.Area();
    } else {
      run = joined;
      covered += e.Area();
    }
  }
  // Ends are exclusive indices, so the last run closes at the list's size; an empty list gives no
  // runs.
  if (!shapes.empty()) ends.push_back(shapes.size());
}

bool FigureCanvas::Draw(const std::vector<Shape>& shapes, size_t first, size_t last) {
  // The shapes' own extent, so nothing of a stretched limb is cut.
  Extent extent;
  for (size_t i = first; i < last; ++i) extent.Grow(ExtentOf(shapes[i]));
  if (extent.Area() <= 0) return false;
  // Rounded outwards so partly covered edge pixels are kept: an extent from 10.4 to 20.2 starts at
  // 10 and is 11 wide.
  x_ = static_cast<int>(std::floor(extent.x0));
  y_ = static_cast<int>(std::floor(extent.y0));
  width_ = static_cast<int>(std::ceil(extent.x1)) - x_;
  height_ = static_cast<int>(std::ceil(extent.y1)) - y_;
  if (width_ <= 0 || height_ <= 0 || width_ > kMaxSide || height_ > kMaxSide || !Reserve(width_, height_)) return false;

  cairo_t* cr = cairo_;
  cairo_save(cr);
  // The buffer still holds the previous figure. Only the region about to be used is wiped, before
  // the translation below, because the rectangle is in buffer coordinates.
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_rectangle(cr, 0, 0, width_, height_);
  cairo_fill(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_translate(cr, -x_, -y_);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (size_t i = first; i < last; ++i) {
    const Shape& s = shapes[i];
    SetColor(cr, s.color);
    switch (s.kind) {
      case Shape::Kind::Line:
        // The stroke reads two points, so a line with fewer is skipped; polygons likewise need
        // three.
        if (s.points.size() < 2) break;
        cairo_set_line_width(cr, s.width);
        cairo_move_to(cr, s.points[0].x, s.points[0].y);
        cairo_line_to(cr, s.points[1].x, s.points[1].y);
        cairo_stroke(cr);
        break;
      case Shape::Kind::Circle:
        cairo_new_sub_path(cr);
        cairo_arc(cr, s.center.x, s.center.y, s.radius, 0, 2 * M_PI);
        cairo_fill(cr);
        break;
      case Shape::Kind::Polygon:
        if (s.points.size() < 3) break;
        cairo_move_to(cr, s.points[0].x, s.points[0].y);
        for (size_t i = 1; i < s.points.size(); ++i) cairo_line_to(cr, s.points[i].x, s.points[i].y);
        cairo_close_path(cr);
        cairo_fill(cr);
        break;
      case Shape::Kind::Rect:
        RoundRectPath(cr, s.rect, s.radius);
        cairo_fill(cr);
        break;
      case Shape::Kind::Text: break;
    }
  }
  cairo_restore(cr);
  // cairo must finish pending drawing before CopyRgba reads the pixel memory directly.
  cairo_surface_flush(surface_);
  return true;
}

// Needs a successful Draw before it, and room in `out` for height rows of `pitch` bytes, with
// pitch at least width * 4.
void FigureCanvas::CopyRgba(std::uint8_t* out, int pitch) const {
  // cairo keeps premultiplied native-endian ARGB; the renderer blends straight alpha.
  const unsigned char* data = cairo_image_surface_get_data(surface_);
  // The stride belongs to the whole reserved surface, so it can be wider than the drawn figure.
  const int stride = cairo_image_surface_get_stride(surface_);
  for (int row = 0; row < height_; ++row) {
    const auto* src = reinterpret_cast<const std::uint32_t*>(data + static_cast<size_t>(row) * stride);
    std::uint8_t* dst = out + static_cast<size_t>(row) * pitch;
    for (int col = 0; col < width_; ++col, dst += 4) {
      const std::uint32_t p = src[col];
      const std::uint32_t a = p >> 24;
      if (a == 0) {
        std::memset(dst, 0, 4);
        continue;
      }
      const std::uint32_t r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
      if (a == 255) {
        dst[0] = static_cast<std::uint8_t>(r), dst[1] = static_cast<std::uint8_t>(g), dst[2] = static_cast<std::uint8_t>(b);
      } else {
        // Undoes the premultiplication, rounding to nearest: red 64 at alpha 128 gives (16320 +
        // 64) / 128 = 128. A premultiplied channel is at most its alpha, so the result stays
        // within 255.
        dst[0] = static_cast<std::uint8_t>((r * 255 + a / 2) / a);
        dst[1] = static_cast<std::uint8_t>((g * 255 + a / 2) / a);
        dst[2] = static_cast<std::uint8_t>((b * 255 + a / 2) / a);
      }
      dst[3] = static_cast<std::uint8_t>(a);
    }
  }
}

}  // namespace brawlnova
