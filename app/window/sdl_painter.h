#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "draw_list/draw_list.h"
#include "draw_list/draw_list_builder.h"
#include "window/figure_canvas.h"

namespace brawlnova {

// The fonts texts are drawn in (DejaVu Sans, regular and bold), opened per size.
class FontSet {
 public:
  // False with the reason when the font files cannot be opened.
  bool Open(std::string& error);
  ~FontSet();
  TTF_Font* Get(int size, bool bold);
  float Width(const std::string& utf8, float size, bool bold);
  TextMeasure Measure() {
    return [this](const std::string& s, float size, bool bold) { return Width(s, size, bold); };
  }

 private:
  std::string regular_, bold_;
  std::map<std::pair<int, bool>, TTF_Font*> fonts_;
};

// Paints a draw list with an SDL renderer. Pictures are rasterized by our own code
// once per size and tint and kept as textures; texts are kept as textures per
// string and size; figures are drawn each frame by a vector library.
class SdlPainter {
 public:
  SdlPainter(SDL_Renderer* renderer, FontSet& fonts);
  ~SdlPainter();
  SdlPainter(const SdlPainter&) = delete;
  SdlPainter& operator=(const SdlPainter&) = delete;

  void Paint(const DrawList& list);

 private:
  struct Cached {
    SDL_Texture* texture = nullptr;
    long long lastUsed = 0;
  };
  void PaintBox(const DrawItem& item);
  void PaintText(const DrawItem& item);
  SDL_Texture* TextTexture(TTF_Font* font, const DrawItem& item, int shadowOffset);
  void PaintPicture(const DrawItem& item);
  void PaintFigure(const DrawItem& item);
  void PaintFigureCanvas();
  void PaintPixels(const DrawItem& item);
  SDL_Texture* Upload(class Raster& raster);
  void Evict();

  SDL_Renderer* renderer_;
  FontSet& fonts_;
  long long frame_ = 0;
  std::map<std::string, Cached> pictures_;
  // A text's texture: its string, size, weight and colour (alpha applies at copy).
  using TextKey = std::tuple<std::string, int, bool, std::uint32_t>;
  std::map<TextKey, Cached> texts_;
  // Run-time pictures by identity; the entry keeps its picture alive so the key stays its own.
  struct CachedPixels : Cached {
    std::shared_ptr<const Picture> picture;
  };
  std::map<const Picture*, CachedPixels> pixels_;
  FigureCanvas figures_;
  std::vector<size_t> runs_;
  SDL_Texture* figureTexture_ = nullptr;
  int figureTextureW_ = 0, figureTextureH_ = 0;
};

}  // namespace brawlnova
