/*
 * Turns lists of vector shapes into anti-aliased straight-alpha pixels in plain memory. A shape
 * list comes in through RasterShapes, which scales fractional coordinates to the raster and picks
 * one drawing method per shape. Each of those works out how much of a pixel its shape covers, by
 * signed distance to the edge or, for polygons, by scanlines, and hands that share to Blend, which
 * clips and composites it. Shapes are blended in list order, so later ones lie over earlier ones.
 * RasterPicture wraps the whole path and copies the result out.
 */
#include "draw_list/raster.h"

#include <algorithm>
#include <cmath>

namespace brawlnova {

namespace {

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// Distance from p to a rounded rectangle's edge, negative inside.
float RoundRectDistance(float px, float py, float x, float y, float w, float h, float r) {
  // Folds the point into one quadrant around the centre and measures against the rectangle shrunk
  // by r, then takes r off. Past a corner of that inner rectangle both ox and oy count, which
  // makes the corner round; inside it both are 0 and the min term gives the negative depth.
  const float cx = x + w / 2, cy = y + h / 2;
  const float qx = std::abs(px - cx) - (w / 2 - r), qy = std::abs(py - cy) - (h / 2 - r);
  const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

float SegmentDistance(float px, float py, DrawPoint a, DrawPoint b) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float len2 = dx * dx + dy * dy;
  // t is the nearest place on the segment as a fraction from a to b. When both ends coincide it
  // stays 0, so the distance is to that single point and Capsule draws a dot instead of dividing
  // by zero.
  float t = len2 > 0 ? ((px - a.x) * dx + (py - a.y) * dy) / len2 : 0;
  t = Clamp01(t);
  const float ex = px - (a.x + t * dx), ey = py - (a.y + t * dy);
  return std::sqrt(ex * ex + ey * ey);
}

}  // namespace

// Sizes below 1 become 1, so there is always a pixel; callers should read the size back from
// width() and height(). The buffer's size uses width_ and height_, which works because they are
// declared before pixels_. Zero pixels are fully transparent.
Raster::Raster(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)), pixels_(static_cast<size_t>(width_) * height_, 0) {}

bool Raster::Opaque() const {
  for (std::uint32_t p : pixels_) {
    // Alpha is the fourth byte in memory, which is the top byte of the word on a little-endian
    // machine.
    if ((p >> 24) != 0xff) return false;
  }
  return true;
}

void Raster::Blend(int x, int y, DrawColor color, float coverage) {
  // Clipping happens here for every pixel blended, and Mask depends on it because it does not
  // limit its own loops.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  const float a = Clamp01(coverage) * static_cast<float>(color.a) / 255.0f;
  if (a <= 0) return;
  std::uint32_t& dst = pixels_[static_cast<size_t>(y) * width_ + x];
  auto* d = reinterpret_cast<std::uint8_t*>(&dst);
  const float da = static_cast<float>(d[3]) / 255.0f;
  // Source-over with straight alpha: colours are weighted by alpha and divided by outA again.
  // White at half coverage over opaque black gives 127.5, stored as 128, with alpha 255; over a
  // clear pixel the colour stays 255 and only alpha becomes 128.
  const float outA = a + da * (1 - a);
  if (outA <= 0) return;
  const std::uint8_t src[3] = {color.r, color.g, color.b};
  for (int c = 0; c < 3; ++c) {
    const float v = (static_cast<float>(src[c]) * a + static_cast<float>(d[c]) * da * (1 - a)) / outA;
    d[c] = static_cast<std::uint8_t>(std::lround(std::min(255.0f, v)));
  }
  d[3] = static_cast<std::uint8_t>(std::lround(outA * 255));
}

void Raster::RoundRect(float x, float y, float w, float h, float radius, DrawColor color) {
  const float r = std::clamp(radius, 0.0f, std::min(w, h) / 2);
  const int x0 = std::max(0, static_cast<int>(std::floor(x))), y0 = std::max(0, static_cast<int>(std::floor(y)));
  const int x1 = std::min(width_, static_cast<int>(std::ceil(x + w))), y1 = std::min(height_, static_cast<int>(std::ceil(y + h)));
  for (int py = y0; py < y1; ++py) {
    for (int px = x0; px < x1; ++px) {
      // Sampled at the pixel's centre, with coverage falling from 1 to 0 over one pixel across the
      // edge. With a left edge at 10.25, the centre of pixel 10 is 0.25 inside, so d is -0.25 and
      // coverage 0.75.
      const float d = RoundRectDistance(static_cast<float>(px) + 0.5f, static_cast<float>(py) + 0.5f, x, y, w, h, r);
      if (d < 0.5f) Blend(px, py, color, 0.5f - d);
    }
  }
}

// The band lies wholly inside the rectangle. With thickness 2, coverage is full from d = -0.5 to
// -1.5 and reaches 0 at d = 0.5 and d = -2.5.
void Raster::RoundRectOutline(float x, float y, float w, float h, float radius, float thickness, DrawColor color) {
  const float r = std::clamp(radius, 0.0f, std::min(w, h) / 2);
  const int x0 = std::max(0, static_cast<int>(std::floor(x))), y0 = std::max(0, static_cast<int>(std::floor(y)));
  const int x1 = std::min(width_, static_cast<int>(std::ceil(x + w))), y1 = std::min(height_, static_cast<int>(std::ceil(y + h)));
  for (int py = y0; py < y1; ++py) {
    for (int px = x0; px < x1; ++px) {
      const float d = RoundRectDistance(static_cast<float>(px) + 0.5f, static_cast<float>(py) + 0.5f, x, y, w, h, r);
      // Covered between the edge and `thickness` inside it.
      const float cover = std::min(0.5f - d, d + thickness + 0.5f);
      if (cover > 0) Blend(px, py, color, cover);
    }
  }
}

void Raster::Circle(float cx, float cy, float r, DrawColor color) {
  // The extra pixel on each side leaves room for the soft edge, which reaches half a pixel beyond
  // the radius.
  const int x0 = std::max(0, static_cast<int>(std::floor(cx - r - 1))), y0 = std::max(0, static_cast<int>(std::floor(cy - r - 1)));
  const int x1 = std::min(width_, static_cast<int>(std::ceil(cx + r + 1))), y1 = std::min(height_, static_cast<int>(std::ceil(cy + r + 1)));
  for (int py = y0; py < y1; ++py) {
    for (int px = x0; px < x1; ++px) {
      const float dx = static_cast<float>(px) + 0.5f - cx, dy = static_cast<float>(py) + 0.5f - cy;
      const float d = std::sqrt(dx * dx + dy * dy) - r;
      if (d < 0.5f) Blend(px, py, color, 0.5f - d);
    }
  }
}

void Raster::Capsule(DrawPoint a, DrawPoint b, float width, DrawColor color) {
  const float r = width / 2;
  const int x0 = std::max(0, static_cast<int>(std::floor(std::min(a.x, b.x) - r - 1)));
  const int y0 = std::max(0, static_cast<int>(std::floor(std::min(a.y, b.y) - r - 1)));
  const int x1 = std::min(width_, static_cast<int>(std::ceil(std::max(a.x, b.x) + r + 1)));
  const int y1 = std::min(height_, static_cast<int>(std::ceil(std::max(a.y, b.y) + r + 1)));
  for (int py = y0; py < y1; ++py) {
    for (int px = x0; px < x1; ++px) {
      const float d = SegmentDistance(static_cast<float>(px) + 0.5f, static_cast<float>(py) + 0.5f, a, b) - r;
      if (d < 0.5f) Blend(px, py, color, 0.5f - d);
    }
  }
}

void Raster::Polygon(const std::vector<DrawPoint>& points, DrawColor color) {
  if (points.size() < 3) return;
  float minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
  for (const DrawPoint& p : points) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  const int y0 = std::max(0, static_cast<int>(std::floor(minY))), y1 = std::min(height_, static_cast<int>(std::ceil(maxY)));
  const int x0 = std::max(0, static_cast<int>(std::floor(minX))), x1 = std::min(width_, static_cast<int>(std::ceil(maxX)));
  // Nothing to draw when the shape lies wholly left or right of the raster; a negative width would
  // also turn into a huge size for the buffer below.
  if (x1 <= x0) return;
  // Scanlines at four heights per pixel row; coverage is the share of the row covered.
  std::vector<float> cover(static_cast<size_t>(x1 - x0));
  std::vector<float> crossings;
  for (int py = y0; py < y1; ++py) {
    std::fill(cover.begin(), cover.end(), 0.0f);
    for (int sub = 0; sub < 4; ++sub) {
      // The four heights are 0.125, 0.375, 0.625 and 0.875 into the row.
      const float sy = static_cast<float>(py) + (static_cast<float>(sub) + 0.5f) / 4;
      crossings.clear();
      for (size_t i = 0; i < points.size(); ++i) {
        const DrawPoint& p = points[i];
        const DrawPoint& q = points[(i + 1) % points.size()];
        // The half-open test counts a corner lying exactly on the scanline once where the outline
        // passes through and zero or two times at a tip, so crossings stay paired. It also skips
        // horizontal edges, so q.y - p.y is never 0 here.
        if ((p.y <= sy && q.y > sy) || (q.y <= sy && p.y > sy)) crossings.push_back(p.x + (sy - p.y) / (q.y - p.y) * (q.x - p.x));
      }
      std::sort(crossings.begin(), crossings.end());
      // Sorted crossings pair up as entry and exit, the even-odd rule: where an outline overlaps
      // itself twice, a hole is left.
      for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
        const float a = std::max(crossings[i], static_cast<float>(x0)), b = std::min(crossings[i + 1], static_cast<float>(x1));
        for (int px = static_cast<int>(std::floor(a)); px < static_cast<int>(std::ceil(b)); ++px) {
          const float l = std::max(a, static_cast<float>(px)), r = std::min(b, static_cast<float>(px + 1));
          // Each scanline adds up to a quarter. A span from 2.25 to 4.5 on all four gives pixel 2
          // a coverage of 0.75, pixel 3 gets 1 and pixel 4 gets 0.5.
          if (r > l && px >= x0 && px < x1) cover[static_cast<size_t>(px - x0)] += (r - l) / 4;
        }
      }
    }
    for (int px = x0; px < x1; ++px) {
      const float c = cover[static_cast<size_t>(px - x0)];
      if (c > 0) Blend(px, py, color, c);
    }
  }
}

void Raster::Mask(const std::uint8_t* mask, int pitch, int mw, int mh, int x, int y, DrawColor color) {
  for (int my = 0; my < mh; ++my) {
    for (int mx = 0; mx < mw; ++mx) {
      // pitch is the step in bytes from one mask row to the next and may differ from mw.
      const std::uint8_t m = mask[static_cast<size_t>(my) * pitch + mx];
      if (m) Blend(x + mx, y + my, color, static_cast<float>(m) / 255.0f);
    }
  }
}

void Raster::CutRightOf(int column) {
  // The column itself is the first one cleared: 7 in a raster 10 wide keeps columns 0 to 6. 0 or
  // less clears everything, the width or more nothing.
  const int from = std::clamp(column, 0, width_);
  for (int y = 0; y < height_; ++y) {
    std::fill(pixels_.begin() + static_cast<long>(y) * width_ + from, pixels_.begin() + static_cast<long>(y + 1) * width_, 0u);
  }
}

void RasterShapes(Raster& raster, const std::vector<Shape>& shapes, DrawColor tint, const RasterText& text) {
  const float boxW = static_cast<float>(raster.width()), boxH = static_cast<float>(raster.height());
  // Decided once for the whole list, so all its shapes are coloured by the same rule.
  const bool multiply = !TakesTint(shapes);
  for (const Shape& s : shapes) {
    const DrawColor color = ShapeColor(s, tint, multiply);
    // A square shape keeps its proportions at the left of a wide box (or the top of a tall one).
    const float w = s.square ? std::min(boxW, boxH) : boxW, h = s.square ? std::min(boxW, boxH) : boxH;
    // Radii and line widths scale by the shorter side, so circles stay round in a stretched box:
    // in 200 x 50, a radius of 0.5 is 25 pixels.
    const float unit = std::min(w, h);
    switch (s.kind) {
      case Shape::Kind::Rect:
        raster.RoundRect(s.rect.x * w, s.rect.y * h, s.rect.w * w, s.rect.h * h, s.radius * unit, color);
        break;
      case Shape::Kind::Circle: raster.Circle(s.center.x * w, s.center.y * h, s.radius * unit, color); break;
      case Shape::Kind::Polygon: {
        std::vector<DrawPoint> points;
        for (const DrawPoint& p : s.points) points.push_back({p.x * w, p.y * h});
        raster.Polygon(points, color);
        break;
      }
      case Shape::Kind::Line:
        // Only the first two points are read, and the list has to hold both.
        raster.Capsule({s.points[0].x * w, s.points[0].y * h}, {s.points[1].x * w, s.points[1].y * h}, s.width * unit, color);
        break;
      case Shape::Kind::Text:
        // An empty std::function throws when called, so texts are skipped without one.
        if (text && !s.text.empty()) text(raster, s, DrawRect{s.rect.x * w, s.rect.y * h, s.rect.w * w, s.rect.h * h}, color);
        break;
    }
  }
}

Picture RasterPicture(const std::vector<Shape>& shapes, int width, int height, DrawColor tint) {
  Raster raster(width, height);
  RasterShapes(raster, shapes, tint);
  Picture picture;
  // Taken from the raster, not the arguments, because the raster may have raised them to 1 and the
  // copy's length must match its buffer.
  picture.width = raster.width();
  picture.height = raster.height();
  const std::uint8_t* bytes = raster.pixels();
  picture.rgba.assign(bytes, bytes + static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 4);
  return picture;
}

}  // namespace brawlnova
