#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "draw_list/draw_list.h"
#include "draw_list/draw_list_builder.h"

namespace brawlnova {

// Turns a draw list into the paint commands the page's canvas runs, as floats:
//   1 box: x y w h, rgba, border rgba, border width, corner radius
//   2 text: x y w h, rgba, size, bold, string index
//   3 picture: id, x y w h, alpha
//   4 figure: shape count, then per shape its kind (0 rect, 1 circle, 2 polygon,
//     3 line), rgba and its numbers (rect x y w h radius; circle x y r;
//     polygon n and n points; line x1 y1 x2 y2 width)
//   5 clip: x y w h; 6 end of clip; 7 clear: rgba
// Pictures are rasterised here with the window's own code, once per name, size
// and tint, and handed to the page as new pictures to keep by id.
class WebPainter {
 public:
  explicit WebPainter(TextMeasure measure);
  int Encode(const DrawList& list);
  const float* commands() const { return commands_.data(); }
  const std::string& String(int i) const { return strings_[static_cast<size_t>(i)]; }

  struct NewPixels {
    int id = 0, width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
  };
  int NewPictures() const { return static_cast<int>(new_.size()); }
  const NewPixels& NewPicture(int i) const { return new_[static_cast<size_t>(i)]; }
  // Pictures unused for a while, which the page may forget.
  const std::vector<int>& dropped() const { return dropped_; }
  size_t cached() const { return pictures_.size() + pixels_.size(); }

 private:
  struct Cached {
    int id = 0;
    long long lastUsed = 0;
    std::shared_ptr<const Picture> keep;  // a run-time picture stays alive while it is keyed by address
  };
  void Box(const DrawItem& item);
  void Text(const DrawItem& item);
  void PictureItem(const DrawItem& item);
  void PixelsItem(const DrawItem& item);
  void Figure(const DrawItem& item);
  void Color(DrawColor c);
  void Rect(const DrawRect& r);
  void Evict();

  TextMeasure measure_;
  std::vector<float> commands_;
  std::vector<std::string> strings_;
  std::vector<NewPixels> new_;
  std::vector<int> dropped_;
  std::map<std::string, Cached> pictures_;
  std::map<const Picture*, Cached> pixels_;
  int nextId_ = 1;
  long long frame_ = 0;
};

}  // namespace brawlnova
