/*
 * Encodes a draw list as one flat array of floats, in which a command number is followed by its
 * values. Texts go into a side table and are named by index; pictures become RGBA pixels once, are
 * listed as new, and are named by id from then on. Two caches, one for drawn shapes and one for
 * ready-made pixels, share the id counter, and Evict lists the ids that have gone unused. Encode
 * clears these lists at its start, so the caller must read them before the next frame.
 */
#include "web/web_paint.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "draw_list/raster.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
// The coverage of a line of text in the page's font, for the text shapes of pictures.
// clang-format off
EM_JS(std::uint8_t*, bn_js_text_mask, (const char* text, int length, int size, int bold, int* width, int* height), {
  return Module.brawlnovaTextMask(UTF8ToString(text, length), size, bold, width, height);
});
// clang-format on
#endif

namespace brawlnova {

namespace {

struct PixelRect {
  int x, y, w, h;
};

// Rounds the edges and takes the size from them, so that rectangles sharing an edge still meet.
// With x 10.4 and width 5.2 the edges become 10 and 16, a width of 6, where rounding the width
// alone would give 5 and leave a gap.
PixelRect Pixels(const DrawRect& r) {
  const int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
  return {x0, y0, static_cast<int>(std::lround(r.right())) - x0, static_cast<int>(std::lround(r.bottom())) - y0};
}

// The window's picture key: name, size, tint and fill.
std::string Key(const DrawItem& item, int w, int h) {
  char buffer[96];
  // The fill counts to three decimals, so 0.5001 and 0.5004 share one picture and a slowly filling
  // bar does not make a new one for the smallest change.
  std::snprintf(buffer, sizeof buffer, "|%d|%d|%02x%02x%02x%02x|%.3f", w, h, item.color.r, item.color.g,
                item.color.b, item.color.a, item.fill);
  return item.picture + buffer;
}

// Draws a picture's shapes into a raster, its texts in the page's fonts.
void RasterShapes(Raster& raster, const std::vector<Shape>& shapes, DrawColor tint, const TextMeasure& measure) {
  brawlnova::RasterShapes(raster, shapes, tint, [&measure](Raster& out, const Shape& s, const DrawRect& box, DrawColor color) {
#ifdef __EMSCRIPTEN__
    // The text starts at 85% of the box's height and shrinks to fit its width: in a box of 100 x
    // 40 it starts at 34, and if it measures 170 wide it is drawn at 34 * 100 / 170 = 20.
    float size = box.h * 0.85f;
    const float measured = measure(s.text, size, s.bold);
    if (measured > box.w && measured > 0) size *= box.w / measured;
    int mw = 0, mh = 0;
    std::uint8_t* mask = bn_js_text_mask(s.text.data(), static_cast<int>(s.text.size()),
                                         std::max(6, static_cast<int>(size)), s.bold ? 1 : 0, &mw, &mh);
    if (!mask) return;
    const int x = static_cast<int>(box.x + (box.w - static_cast<float>(mw)) / 2);
    const int y = static_cast<int>(box.y + (box.h - static_cast<float>(mh)) / 2);
    // The mask's rows are packed, so its width is also its stride. The buffer belongs to this code
    // once returned and is freed after use.
    out.Mask(mask, mw, mw, mh, x, y, color);
    std::free(mask);
#else
    (void)out, (void)s, (void)box, (void)color, (void)measure;
#endif
  });
}

}  // namespace

WebPainter::WebPainter(TextMeasure measure) : measure_(std::move(measure)) {}

void WebPainter::Color(DrawColor c) {
  commands_.insert(commands_.end(), {static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b),
                                     static_cast<float>(c.a)});
}

void WebPainter::Rect(const DrawRect& r) { commands_.insert(commands_.end(), {r.x, r.y, r.w, r.h}); }

int WebPainter::Encode(const DrawList& list) {
  ++frame_;
  commands_.clear();
  strings_.clear();
  new_.clear();
  dropped_.clear();
  // The clear comes first, as the commands paint in order.
  commands_.push_back(7);
  Color(list.clear);
  for (const DrawItem& item : list.items) {
    // Clip and unclip are written here and not by the item's encoder, so the pair stays balanced
    // even when that encoder returns without writing anything.
    if (item.clipped) {
      commands_.push_back(5);
      Rect(item.clip);
    }
    switch (item.kind) {
      case DrawItem::Kind::Box: Box(item); break;
      case DrawItem::Kind::Text: Text(item); break;
      case DrawItem::Kind::Picture: PictureItem(item); break;
      case DrawItem::Kind::Figure: Figure(item); break;
      case DrawItem::Kind::Pixels: PixelsItem(item); break;
    }
    if (item.clipped) commands_.push_back(6);
  }
  // Runs after the items, whose pictures now carry this frame's number, so an id used in these
  // commands is not dropped with them.
  if (frame_ % 120 == 0) Evict();
  return static_cast<int>(commands_.size());
}

void WebPainter::Box(const DrawItem& item) {
  if (item.rect.w <= 0 || item.rect.h <= 0) return;
  commands_.push_back(1);
  Rect(item.rect);
  Color(item.color);
  Color(item.border);
  commands_.push_back(item.borderWidth);
  commands_.push_back(item.radius);
}

void WebPainter::Text(const DrawItem& item) {
  if (item.text.empty()) return;
  commands_.push_back(2);
  Rect(item.rect);
  Color(item.color);
  // Cut to whole pixels, at least 4: a size of 13.9 is sent as 13.
  commands_.push_back(static_cast<float>(std::max(4, static_cast<int>(item.textSize))));
  commands_.push_back(item.bold ? 1 : 0);
  // The index is taken before the text is added, so it points at the entry made on the next line.
  commands_.push_back(static_cast<float>(strings_.size()));
  strings_.push_back(item.text);
}

void WebPainter::PictureItem(const DrawItem& item) {
  const PixelRect r = Pixels(item.rect);
  if (r.w <= 0 || r.h <= 0 || !item.shapes || r.w > 8192 || r.h > 8192) return;
  // A key not seen before gets a fresh entry, whose id of 0 means that its pixels are still to be
  // made.
  Cached& cached = pictures_[Key(item, r.w, r.h)];
  if (cached.id == 0) {
    Raster raster(r.w, r.h);
    RasterShapes(raster, *item.shapes, item.color, measure_);
    // A fill of 0.25 on a picture 200 wide cuts at column 50.
    if (item.fill < 1) raster.CutRightOf(static_cast<int>(std::lround(item.fill * static_cast<float>(r.w))));
    cached.id = nextId_++;
    NewPixels pixels;
    pixels.id = cached.id;
    pixels.width = r.w;
    pixels.height = r.h;
    pixels.rgba.assign(raster.pixels(), raster.pixels() + static_cast<size_t>(r.w) * r.h * 4);
    new_.push_back(std::move(pixels));
  }
  cached.lastUsed = frame_;
  // The tint and its alpha are already in the pixels, so the command asks for full opacity;
  // PixelsItem sends the item's alpha instead.
  commands_.insert(commands_.end(), {3, static_cast<float>(cached.id), static_cast<float>(r.x),
                                     static_cast<float>(r.y), static_cast<float>(r.w), static_cast<float>(r.h), 255});
}

void WebPainter::PixelsItem(const DrawItem& item) {
  const PixelRect r = Pixels(item.rect);
  const Picture* picture = item.pixels.get();
  if (r.w <= 0 || r.h <= 0 || !picture || picture->width <= 0 || picture->height <= 0) return;
  // The page reads four bytes a pixel from the width and height, so a buffer of another length is
  // not passed on: 16 x 16 needs exactly 1024 bytes.
  if (picture->rgba.size() != static_cast<size_t>(picture->width) * static_cast<size_t>(picture->height) * 4) return;
  Cached& cached = pixels_[picture];
  if (cached.id == 0) {
    cached.id = nextId_++;
    // The cache goes by the picture's address, so the item's pointer is kept beside it; an address
    // freed and used again would otherwise match the wrong pixels.
    cached.keep = item.pixels;
    NewPixels pixels;
    pixels.id = cached.id;
    // The picture's own size is sent, not the drawn one, so a single upload serves whatever size
    // the command asks for.
    pixels.width = picture->width;
    pixels.height = picture->height;
    pixels.rgba = picture->rgba;
    new_.push_back(std::move(pixels));
  }
  cached.lastUsed = frame_;
  commands_.insert(commands_.end(), {3, static_cast<float>(cached.id), static_cast<float>(r.x),
                                     static_cast<float>(r.y), static_cast<float>(r.w), static_cast<float>(r.h),
                                     static_cast<float>(item.color.a)});
}

void WebPainter::Figure(const DrawItem& item) {
  commands_.push_back(4);
  const size_t countAt = commands_.size();
  // Holds the place of the shape count, filled in after the loop. It is found again by index
  // because the array may move as it grows.
  commands_.push_back(0);
  int count = 0;
  for (const Shape& s : item.figure) {
    switch (s.kind) {
      case Shape::Kind::Rect:
        // The shape numbers 0 to 3 are counted apart from the command numbers.
        commands_.push_back(0);
        Color(s.color);
        commands_.insert(commands_.end(), {s.rect.x, s.rect.y, s.rect.w, s.rect.h, s.radius});
        break;
      case Shape::Kind::Circle:
        commands_.push_back(1);
        Color(s.color);
        commands_.insert(commands_.end(), {s.center.x, s.center.y, s.radius});
        break;
      case Shape::Kind::Polygon:
        commands_.push_back(2);
        Color(s.color);
        // A polygon's length varies, so its point count goes before the points to tell the reader
        // where the next shape starts.
        commands_.push_back(static_cast<float>(s.points.size()));
        for (const DrawPoint& p : s.points) commands_.insert(commands_.end(), {p.x, p.y});
        break;
      case Shape::Kind::Line:
        // Continue leaves the switch and skips the count below, so the total matches the shapes
        // written.
        if (s.points.size() < 2) continue;
        commands_.push_back(3);
        Color(s.color);
        commands_.insert(commands_.end(), {s.points[0].x, s.points[0].y, s.points[1].x, s.points[1].y, s.width});
        break;
      case Shape::Kind::Text: continue;
    }
    ++count;
  }
  commands_[countAt] = static_cast<float>(count);
}

void WebPainter::Evict() {
  // Pictures unused for a few seconds go; a resize leaves many of them behind.
  const auto sweep = [this](auto& cache) {
    for (auto it = cache.begin(); it != cache.end();) {
      // With a sweep every 120 frames, a picture goes 241 to 360 frames after its last use: one
      // last used at frame 100 goes at 360, one used at 120 stays then (240 is not over the limit)
      // and goes at 480. If needed again, it is made anew under a new id.
      if (frame_ - it->second.lastUsed > 240) {
        dropped_.push_back(it->second.id);
        it = cache.erase(it);
      } else {
        ++it;
      }
    }
  };
  sweep(pictures_);
  sweep(pixels_);
}

}  // namespace brawlnova
