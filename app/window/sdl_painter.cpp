/*
 * Replays a draw list on an SDL renderer, item by item in list order, and keeps costly results as
 * textures. Paint advances a frame counter, clears the target and sends each item to the painter
 * for its kind. Pictures and rounded or bordered boxes share one cache keyed by string, while
 * texts and run-time pictures have their own; each use stamps the entry with the frame number, by
 * which Evict finds the idle ones. Figures bypass the caches and go through one streaming texture.
 * The painter only borrows the renderer and the FontSet, so both must outlive it.
 */
#include "window/sdl_painter.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "draw_list/raster.h"

namespace brawlnova {

namespace {

// Rounds the edges rather than the size, so rectangles that share an edge still meet: x 0.4 with
// width 10.2 covers 0 to 11, and a neighbour starting at 10.6 begins at 11.
SDL_Rect Pixels(const DrawRect& r) {
  const int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
  return SDL_Rect{x0, y0, static_cast<int>(std::lround(r.right())) - x0, static_cast<int>(std::lround(r.bottom())) - y0};
}

// Holds what the cached pixels depend on; if drawing comes to use another field, it must be added
// here or stale textures will be shown. Fill is kept to three decimals, so 0.5001 and 0.5004 share
// one texture.
std::string Key(const DrawItem& item, int w, int h) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "|%d|%d|%02x%02x%02x%02x|%.3f|%02x%02x%02x%02x|%.1f|%.1f", w, h, item.color.r,
                item.color.g, item.color.b, item.color.a, item.fill, item.border.r, item.border.g, item.border.b,
                item.border.a, item.borderWidth, item.radius);
  return item.picture + buffer;
}

// Draws a picture's shapes into a raster, its texts in the window's fonts.
void RasterShapes(Raster& raster, const std::vector<Shape>& shapes, DrawColor tint, FontSet& fonts) {
  // The qualified name reaches the shared function of the enclosing namespace, not this helper,
  // and passes it a callback for texts.
  brawlnova::RasterShapes(raster, shapes, tint, [&fonts](Raster& out, const Shape& s, const DrawRect& box, DrawColor color) {
    // The text as large as its box allows, centred in it.
    float size = box.h * 0.85f;
    const float width = fonts.Width(s.text, size, s.bold);
    // Scales by the measured excess: in a 40 by 20 box the size starts at 17, and a measured width
    // of 80 halves it to 8.5, opened as 8. The floor of 6 below means text can still overflow a
    // tiny box.
    if (width > box.w && width > 0) size *= box.w / width;
    TTF_Font* font = fonts.Get(std::max(6, static_cast<int>(size)), s.bold);
    if (!font) return;
    SDL_Surface* glyphs = TTF_RenderUTF8_Shaded(font, s.text.c_str(), SDL_Color{255, 255, 255, 255}, SDL_Color{0, 0, 0, 0});
    if (!glyphs) return;
    // A shaded 8-bit render: the palette index is the coverage.
    const int x = static_cast<int>(box.x + (box.w - static_cast<float>(glyphs->w)) / 2);
    const int y = static_cast<int>(box.y + (box.h - static_cast<float>(glyphs->h)) / 2);
    SDL_LockSurface(glyphs);
    // A tightly packed copy, since the surface's rows may have padding at their ends.
    std::vector<std::uint8_t> mask(static_cast<size_t>(glyphs->w) * glyphs->h);
    const auto* palette = glyphs->format->palette;
    for (int gy = 0; gy < glyphs->h; ++gy) {
      for (int gx = 0; gx < glyphs->w; ++gx) {
        const std::uint8_t index = static_cast<const std::uint8_t*>(glyphs->pixels)[gy * glyphs->pitch + gx];
        // The shaded palette runs from the black background to the white foreground, so one
        // channel of an entry gives the coverage.
        mask[static_cast<size_t>(gy) * glyphs->w + gx] = palette ? palette->colors[index].r : index;
      }
    }
    SDL_UnlockSurface(glyphs);
    out.Mask(mask.data(), glyphs->w, glyphs->w, glyphs->h, x, y, color);
    SDL_FreeSurface(glyphs);
  });
}

}  // namespace

// The first folder that has the regular face wins. SDL_ttf must be initialised before this call.
bool FontSet::Open(std::string& error) {
  for (const char* folder : {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/TTF/", "/usr/share/fonts/dejavu/"}) {
    if (std::filesystem::exists(std::string(folder) + "DejaVuSans.ttf")) {
      regular_ = std::string(folder) + "DejaVuSans.ttf";
      bold_ = std::string(folder) + "DejaVuSans-Bold.ttf";
      // Without a bold file, bold text is drawn in the regular face.
      if (!std::filesystem::exists(bold_)) bold_ = regular_;
      break;
    }
  }
  if (regular_.empty()) {
    error = "the DejaVu Sans font is missing (Debian package fonts-dejavu-core)";
    return false;
  }
  // Opening one size shows that the file is readable, not merely present; the font stays cached
  // for later use.
  if (!Get(24, false)) {
    error = std::string("cannot open ") + regular_ + ": " + TTF_GetError();
    return false;
  }
  return true;
}

// Must run before SDL_ttf is shut down. Sizes that failed to open are stored as null, hence the
// check.
FontSet::~FontSet() {
  for (auto& [key, font] : fonts_) {
    if (font) TTF_CloseFont(font);
  }
}

// The set owns the returned font, so callers must not close it. Sizes are held to 4 to 400, so
// asking for 1000 gives the font of size 400. A failed open is remembered too and returns null
// each time without touching the disk again.
TTF_Font* FontSet::Get(int size, bool bold) {
  size = std::clamp(size, 4, 400);
  auto key = std::make_pair(size, bold);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  TTF_Font* font = TTF_OpenFont((bold ? bold_ : regular_).c_str(), size);
  fonts_[key] = font;
  return font;
}

float FontSet::Width(const std::string& utf8, float size, bool bold) {
  // Measured at the whole size the painter will use.
  TTF_Font* font = Get(static_cast<int>(size), bold);
  int w = 0, h = 0;
  // Falls back to an estimate, so layout gets a width even when the font or the measuring fails.
  if (!font || TTF_SizeUTF8(font, utf8.c_str(), &w, &h) != 0) return ApproximateTextWidth(utf8, size, bold);
  return static_cast<float>(w);
}

SdlPainter::SdlPainter(SDL_Renderer* renderer, FontSet& fonts) : renderer_(renderer), fonts_(fonts) {}

// Runs while the renderer still exists, as SDL textures do not outlive their renderer.
SdlPainter::~SdlPainter() {
  for (auto& [key, c] : pictures_) SDL_DestroyTexture(c.texture);
  for (auto& [key, c] : texts_) SDL_DestroyTexture(c.texture);
  for (auto& [key, c] : pixels_) SDL_DestroyTexture(c.texture);
  if (figureTexture_) SDL_DestroyTexture(figureTexture_);
}

// The caller owns the result, which is null when SDL cannot create the texture.
SDL_Texture* SdlPainter::Upload(Raster& raster) {
  SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, raster.width(), raster.height());
  if (!texture) return nullptr;
  SDL_UpdateTexture(texture, nullptr, raster.pixels(), raster.width() * 4);
  // A fully opaque raster can overwrite what lies beneath, which spares the blending.
  SDL_SetTextureBlendMode(texture, raster.Opaque() ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  return texture;
}

// Draws but does not present, so the caller must show the frame afterwards.
void SdlPainter::Paint(const DrawList& list) {
  ++frame_;
  SDL_SetRenderDrawColor(renderer_, list.clear.r, list.clear.g, list.clear.b, 255);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_RenderClear(renderer_);
  for (const DrawItem& item : list.items) {
    if (item.clipped) {
      const SDL_Rect clip = Pixels(item.clip);
      SDL_RenderSetClipRect(renderer_, &clip);
    }
    switch (item.kind) {
      case DrawItem::Kind::Box: PaintBox(item); break;
      case DrawItem::Kind::Text: PaintText(item); break;
      case DrawItem::Kind::Picture: PaintPicture(item); break;
      case DrawItem::Kind::Figure: PaintFigure(item); break;
      case DrawItem::Kind::Pixels: PaintPixels(item); break;
    }
    // Lifted again at once, or the next unclipped item would be cut by this one's clip.
    if (item.clipped) SDL_RenderSetClipRect(renderer_, nullptr);
  }
  if (frame_ % 120 == 0) Evict();
}

void SdlPainter::PaintBox(const DrawItem& item) {
  const SDL_Rect r = Pixels(item.rect);
  if (r.w <= 0 || r.h <= 0) return;
  if (item.radius < 1 && item.borderWidth <= 0) {
    SDL_SetRenderDrawBlendMode(renderer_, item.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, item.color.r, item.color.g, item.color.b, item.color.a);
    SDL_RenderFillRect(renderer_, &r);
    return;
  }
  // Rounded or bordered boxes are rasterized once per size and colours.
  const std::string key = "#box" + Key(item, r.w, r.h);
  // Creates an empty entry on first use. A null texture means "not made yet", so a failed upload
  // is tried again the next time the box is painted.
  Cached& cached = pictures_[key];
  if (!cached.texture) {
    Raster raster(r.w, r.h);
    // With a border of 4 on a box 100 wide, the inset is 2 and the fill is 96 wide, so the fill
    // does not show beyond the border's outer edge. The outline's radius grows by the same 2,
    // which keeps both corners concentric.
    const float inset = item.borderWidth / 2;
    if (item.color.a > 0) raster.RoundRect(inset, inset, r.w - 2 * inset, r.h - 2 * inset, item.radius, item.color);
    if (item.borderWidth > 0 && item.border.a > 0)
      raster.RoundRectOutline(0, 0, static_cast<float>(r.w), static_cast<float>(r.h), item.radius + inset, item.borderWidth, item.border);
    cached.texture = Upload(raster);
  }
  cached.lastUsed = frame_;
  if (cached.texture) SDL_RenderCopy(renderer_, cached.texture, nullptr, &r);
}

void SdlPainter::PaintText(const DrawItem& item) {
  // The lower bound matches the one in FontSet::Get, so the cache key names the size really
  // opened.
  const int size = std::max(4, static_cast<int>(item.textSize));
  // A soft shadow under light text keeps it readable over pictures.
  const bool shadow = item.color.r + item.color.g + item.color.b > 380;
  // One sixteenth of the size, at least a pixel: 2 at size 40 and 1 at size 12.
  const int offset = shadow ? std::max(1, size / 16) : 0;
  const std::uint32_t rgb = (item.color.r << 16) | (item.color.g << 8) | item.color.b;
  // The shadow needs no place in the key, because it follows from the size and the colour.
  TextKey key{item.text, size, item.bold, rgb};
  Cached& cached = texts_[key];
  if (!cached.texture) {
    TTF_Font* font = fonts_.Get(size, item.bold);
    cached.texture = font ? TextTexture(font, item, offset) : nullptr;
    if (!cached.texture) return;
  }
  cached.lastUsed = frame_;
  int w = 0, h = 0;
  SDL_QueryTexture(cached.texture, nullptr, nullptr, &w, &h);
  // The texture is taller by the shadow offset; leaving that out keeps shadowed and plain text on
  // the same line.
  const int glyphsH = h - offset;
  // The line's glyphs centred on its row, never wider than the row.
  SDL_Rect dst{static_cast<int>(std::lround(item.rect.x)),
               static_cast<int>(std::lround(item.rect.y + (item.rect.h - static_cast<float>(glyphsH)) / 2)), w, h};
  SDL_Rect src{0, 0, w, h};
  const int room = static_cast<int>(std::ceil(item.rect.w)) + 1 + offset;
  // Source and target shrink together, so long text is cut off rather than squeezed. A row 50.2
  // wide with offset 2 leaves room for 51 + 1 + 2 = 54 pixels.
  if (dst.w > room) dst.w = src.w = room;
  // Set before every copy, because items that differ only in alpha share this texture.
  SDL_SetTextureAlphaMod(cached.texture, item.color.a);
  SDL_RenderCopy(renderer_, cached.texture, &src, &dst);
}

SDL_Texture* SdlPainter::TextTexture(TTF_Font* font, const DrawItem& item, int shadowOffset) {
  // The glyphs in their colour over their shadow, composed once, so a frame copies
  // each text once without colour modulation.
  SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, item.text.c_str(), SDL_Color{255, 255, 255, 255});
  if (!glyphs) return nullptr;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(glyphs);
  if (!argb) return nullptr;
  // Extra columns on the right and rows below make room for the shifted shadow.
  const int w = argb->w + shadowOffset, h = argb->h + shadowOffset;
  std::vector<std::uint8_t> out(static_cast<size_t>(w) * h * 4, 0);
  SDL_LockSurface(argb);
  // Only the alpha byte of the white glyphs matters. Zero outside the surface lets the shifted
  // shadow lookup run past its edges.
  const auto coverage = [&](int x, int y) -> int {
    if (x < 0 || y < 0 || x >= argb->w || y >= argb->h) return 0;
    return static_cast<const std::uint8_t*>(argb->pixels)[y * argb->pitch + x * 4 + 3];
  };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int text = coverage(x, y);
      const int below = shadowOffset ? coverage(x - shadowOffset, y - shadowOffset) / 2 : 0;
      // Text over shadow: the shadow is black, so only alpha mixes the colour.
      const int a = text + below * (255 - text) / 255;
      // Leaves the pixel transparent and avoids dividing by zero below.
      if (a == 0) continue;
      std::uint8_t* d = &out[(static_cast<size_t>(y) * w + x) * 4];
      // Straight alpha needs the colour weighted by the text's share: text 128 over shadow 127
      // gives alpha 128 + 63 = 191, and a channel of 255 becomes 255 * 128 / 191 = 170. As text
      // never exceeds the total alpha, the result fits a byte.
      d[0] = static_cast<std::uint8_t>(item.color.r * text / a);
      d[1] = static_cast<std::uint8_t>(item.color.g * text / a);
      d[2] = static_cast<std::uint8_t>(item.color.b * text / a);
      d[3] = static_cast<std::uint8_t>(a);
    }
  }
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!texture) return nullptr;
  SDL_UpdateTexture(texture, nullptr, out.data(), w * 4);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return texture;
}

// Rasterised at the exact pixel size, so the copy needs no scaling, but each new size, tint or
// fill makes another cache entry.
void SdlPainter::PaintPicture(const DrawItem& item) {
  const SDL_Rect r = Pixels(item.rect);
  if (r.w <= 0 || r.h <= 0 || !item.shapes) return;
  const std::string key = Key(item, r.w, r.h);
  Cached& cached = pictures_[key];
  if (!cached.texture) {
    Raster raster(r.w, r.h);
    RasterShapes(raster, *item.shapes, item.color, fonts_);
    // Draws a partly filled picture, such as a gauge: a fill of 0.25 at width 80 puts the cut at
    // column 20.
    if (item.fill < 1) raster.CutRightOf(static_cast<int>(std::lround(item.fill * static_cast<float>(r.w))));
    cached.texture = Upload(raster);
  }
  cached.lastUsed = frame_;
  if (cached.texture) SDL_RenderCopy(renderer_, cached.texture, nullptr, &r);
}

void SdlPainter::PaintFigure(const DrawItem& item) {
  // Figures change every frame: drawn by the vector library, run by run of
  // neighbouring shapes, through one streaming texture reused while large enough.
  FigureCanvas::Runs(item.figure, runs_);
  // Run ends are exclusive: ends 3 and 7 draw shapes 0 to 2, then 3 to 6. The start moves on even
  // when a run draws nothing, so later runs still appear, in their original order.
  size_t first = 0;
  for (size_t last : runs_) {
    if (figures_.Draw(item.figure, first, last)) PaintFigureCanvas();
    first = last;
  }
}

void SdlPainter::PaintFigureCanvas() {
  const int w = figures_.width(), h = figures_.height();
  // Each axis only grows, so figures of varying shape soon stop causing new textures.
  if (!figureTexture_ || figureTextureW_ < w || figureTextureH_ < h) {
    if (figureTexture_) SDL_DestroyTexture(figureTexture_);
    figureTextureW_ = std::max(w, figureTextureW_);
    figureTextureH_ = std::max(h, figureTextureH_);
    figureTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, figureTextureW_,
                                       figureTextureH_);
    if (!figureTexture_) return;
    SDL_SetTextureBlendMode(figureTexture_, SDL_BLENDMODE_BLEND);
  }
  const SDL_Rect area{0, 0, w, h};
  void* pixels = nullptr;
  int pitch = 0;
  // Locked memory is write-only and may hold anything, so every pixel of the area must be written;
  // CopyRgba does so, transparent ones included.
  if (SDL_LockTexture(figureTexture_, &area, &pixels, &pitch) != 0) return;
  figures_.CopyRgba(static_cast<std::uint8_t*>(pixels), pitch);
  SDL_UnlockTexture(figureTexture_);
  const SDL_Rect dst{figures_.x(), figures_.y(), w, h};
  // Has to be issued before the next run overwrites the same texture. The source is limited to the
  // area, as the texture may be larger than the figure.
  SDL_RenderCopy(renderer_, figureTexture_, &area, &dst);
}

void SdlPainter::PaintPixels(const DrawItem& item) {
  const SDL_Rect r = Pixels(item.rect);
  const Picture* picture = item.pixels.get();
  if (r.w <= 0 || r.h <= 0 || !picture || picture->width <= 0 || picture->height <= 0) return;
  // SDL reads width * height * 4 bytes without knowing the vector's size, so a picture whose data
  // does not match is not drawn.
  if (picture->rgba.size() != static_cast<size_t>(picture->width) * static_cast<size_t>(picture->height) * 4) return;
  CachedPixels& cached = pixels_[picture];
  if (!cached.texture) {
    cached.picture = item.pixels;
    cached.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, picture->width,
                                       picture->height);
    if (!cached.texture) return;
    SDL_UpdateTexture(cached.texture, nullptr, picture->rgba.data(), picture->width * 4);
    SDL_SetTextureBlendMode(cached.texture, SDL_BLENDMODE_BLEND);
  }
  cached.lastUsed = frame_;
  // Tint and size are applied at the copy, so one texture serves every use of the picture, unlike
  // the rasterised ones. They are set each time because the texture remembers the last user's
  // values.
  SDL_SetTextureColorMod(cached.texture, item.color.r, item.color.g, item.color.b);
  SDL_SetTextureAlphaMod(cached.texture, item.color.a);
  SDL_RenderCopy(renderer_, cached.texture, nullptr, &r);
}

void SdlPainter::Evict() {
  // Textures unused for a few seconds go; a resize leaves many of them behind.
  const auto sweep = [this](auto& cache) {
    // Paint calls this every 120 frames: an entry last used at frame 10 survives the sweep at 240,
    // idle for 230, and goes at 360, idle for 350.
    for (auto it = cache.begin(); it != cache.end();) {
      if (frame_ - it->second.lastUsed > 240) {
        SDL_DestroyTexture(it->second.texture);
        // Continues from the iterator that erase returns, since the erased one is no longer valid.
        // For run-time pictures this also releases the shared picture.
        it = cache.erase(it);
      } else {
        ++it;
      }
    }
  };
  sweep(pictures_);
  sweep(texts_);
  sweep(pixels_);
}

}  // namespace brawlnova
