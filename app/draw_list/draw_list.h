#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/picture.h"

namespace brawlnova {

class Node;

// A colour in 0..255 channels, straight (not premultiplied) alpha.
struct DrawColor {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
  bool operator==(const DrawColor&) const = default;
};

// A rectangle in window pixels, origin at the top left.
struct DrawRect {
  float x = 0, y = 0, w = 0, h = 0;
  float right() const { return x + w; }
  float bottom() const { return y + h; }
  bool Contains(const DrawRect& o, float slack = 0.5f) const {
    return o.x >= x - slack && o.y >= y - slack && o.right() <= right() + slack && o.bottom() <= bottom() + slack;
  }
};

struct DrawPoint {
  float x = 0, y = 0;
};

// A vector shape. In a picture its coordinates are fractions of the picture's box;
// in a figure they are window pixels.
struct Shape {
  enum class Kind { Rect, Circle, Polygon, Line, Text };
  Kind kind = Kind::Rect;
  DrawColor color;
  DrawRect rect;                  // Rect (with corner radius), Text (its box)
  float radius = 0;               // Rect corners, Circle
  DrawPoint center;               // Circle
  std::vector<DrawPoint> points;  // Polygon (convex or star-shaped about its first point); Line: two ends
  float width = 0;                // Line thickness; round caps
  std::string text;               // Text, centred in its box
  bool bold = false;
  // Pictures only: the colour comes from the drawn image's tint (see TintMode).
  enum class Tint { None, Tint, Dark, Light };
  Tint tint = Tint::None;
  // Pictures only: laid into a square at the left of the box instead of the whole box.
  bool square = false;
};

// The colour a picture's shape takes under an image's tint: shapes coloured "tint" take it,
// literal colours are multiplied by it when `multiply` (pictures with no "tint" shape).
DrawColor ShapeColor(const Shape& shape, DrawColor tint, bool multiply);
// Whether a picture takes the tint as a colour of its own rather than as a filter.
bool TakesTint(const std::vector<Shape>& shapes);

// One thing to draw, in order. Box: a plain filled rectangle with optional border;
// Text: one line of text whose rect is the line's measured extent; Picture: shapes
// from the picture book laid into the rect, cut at the fill fraction from the left;
// Figure: shapes already in window pixels (fighters, sparks); Pixels: a picture made
// at run time (a downloaded one), scaled into the rect.
struct DrawItem {
  enum class Kind { Box, Text, Picture, Figure, Pixels };
  Kind kind = Kind::Box;
  DrawRect rect;
  DrawColor color;  // fill, text colour or picture tint
  DrawColor border{0, 0, 0, 0};
  float borderWidth = 0;
  float radius = 0;
  bool clipped = false;  // drawn only inside `clip` (scroll views)
  DrawRect clip;
  // Text
  std::string text;
  float textSize = 0;  // pixels
  bool bold = false;
  // Picture: its name in the picture book; Figure: what it shows ("fighter", "spark"...).
  std::string picture;
  const std::vector<Shape>* shapes = nullptr;  // owned by the picture book
  float fill = 1;
  // Figure
  std::vector<Shape> figure;
  // Pixels
  std::shared_ptr<const Picture> pixels;
  // The UI node the item was drawn for (tests and hit checks), null for decorations.
  const Node* node = nullptr;
};

// A frame's drawing: what a back end paints, front to back in order.
struct DrawList {
  float width = 0, height = 0;  // window pixels
  DrawColor clear{10, 14, 20, 255};
  std::vector<DrawItem> items;
};

}  // namespace brawlnova
