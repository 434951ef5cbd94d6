/*
 * Turns a picture into terminal cells that each show two pixels, one above the other. HalfBlocks()
 * fits the picture into the box, then for each terminal pixel takes the Average() of the source
 * block under it and maps that to a palette index with NearestTerminalColor(). An index of -1
 * stands for a see-through half from there on. Nothing is drawn here and no state is kept between
 * calls.
 */
#include "terminal/half_blocks.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace brawlnova {

namespace {

struct Rgb {
  int r, g, b;
};

int Distance(const Rgb& a, const Rgb& b) {
  const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return dr * dr + dg * dg + db * db;
}

// Distance by brightness and the two colour differences, so that a grey stays a grey
// among a few saturated colours (plain RGB distance takes mid grey for yellow).
double PerceivedDistance(const Rgb& a, const Rgb& b) {
  const auto luma = [](const Rgb& c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; };
  const double ya = luma(a), yb = luma(b);
  const double dy = ya - yb, dcb = (a.b - ya) - (b.b - yb), dcr = (a.r - ya) - (b.r - yb);
  return dy * dy + dcb * dcb + dcr * dcr;
}

// xterm's standard colours, the first 8 and their bright forms.
constexpr std::array<Rgb, 16> kStandard = {{{0, 0, 0},       {205, 0, 0},     {0, 205, 0},   {205, 205, 0},
                                            {0, 0, 238},     {205, 0, 205},   {0, 205, 205}, {229, 229, 229},
                                            {127, 127, 127}, {255, 0, 0},     {0, 255, 0},   {255, 255, 0},
                                            {92, 92, 255},   {255, 0, 255},   {0, 255, 255}, {255, 255, 255}}};
constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};

// The comparison is strict, so a tie keeps the lower level: 115 is 20 away from both 95 and 135
// and gives index 1, which is 95.
int NearestCubeLevel(int v) {
  int best = 0;
  for (int i = 1; i < 6; ++i) {
    if (std::abs(kCubeLevels[i] - v) < std::abs(kCubeLevels[best] - v)) best = i;
  }
  return best;
}

// The alpha-weighted average colour of a block of source pixels; not opaque when
// the block is mostly transparent.
struct Sample {
  Rgb rgb{0, 0, 0};
  bool opaque = false;
};

Sample Average(const Picture& p, int x0, int y0, int x1, int y1) {
  long long r = 0, g = 0, b = 0, a = 0, count = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const std::uint8_t* px = &p.rgba[(static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x)) * 4];
      r += px[0] * px[3];
      g += px[1] * px[3];
      b += px[2] * px[3];
      a += px[3];
      ++count;
    }
  }
  Sample s;
  // A block under half of full opacity on average counts as transparent. This also keeps `a` above
  // zero for the divisions below, and covers an empty block.
  if (count == 0 || a * 2 < count * 255) return s;
  s.opaque = true;
  s.rgb = Rgb{static_cast<int>(r / a), static_cast<int>(g / a), static_cast<int>(b / a)};
  return s;
}

}  // namespace

int NearestTerminalColor(std::uint8_t r, std::uint8_t g, std::uint8_t b, int colors) {
  const Rgb want{r, g, b};
  if (colors >= 256) {
    // The cube's levels are independent, so the nearest one per channel gives the nearest cube
    // colour. For (255, 135, 0) the indices are 5, 2 and 0, and the colour is 16 + 180 + 12 = 208.
    const int ri = NearestCubeLevel(r), gi = NearestCubeLevel(g), bi = NearestCubeLevel(b);
    const int cube = 16 + 36 * ri + 6 * gi + bi;
    const Rgb cubeRgb{kCubeLevels[ri], kCubeLevels[gi], kCubeLevels[bi]};
    // The grey ramp runs 8, 18, ... 238 in colours 232..255.
    const int grey = std::clamp(((r + g + b) / 3 - 3) / 10, 0, 23);
    const int level = 8 + 10 * grey;
    // The grey must be strictly nearer to win. (128, 128, 128) gives grey 12 with level 128, an
    // exact hit, while the cube offers 135, so the result is 244.
    return Distance(want, Rgb{level, level, level}) < Distance(want, cubeRgb) ? 232 + grey : cube;
  }
  if (colors < 8) return -1;
  const int count = colors >= 16 ? 16 : 8;
  int best = 0;
  for (int i = 1; i < count; ++i) {
    if (PerceivedDistance(want, kStandard[static_cast<size_t>(i)]) <
        PerceivedDistance(want, kStandard[static_cast<size_t>(best)])) {
      best = i;
    }
  }
  return best;
}

HalfBlockPicture HalfBlocks(const Picture& picture, int boxColumns, int boxRows, int colors) {
  HalfBlockPicture out;
  const int w = picture.width, h = picture.height;
  if (w <= 0 || h <= 0 || picture.rgba.size() != static_cast<size_t>(w) * static_cast<size_t>(h) * 4) return out;
  if (colors < 8 || boxColumns <= 0 || boxRows <= 0) return out;
  // The picture's size in terminal pixels, in proportion inside the box.
  const int boxW = boxColumns, boxH = boxRows * 2;
  int tw = boxW, th = boxH;
  // Compares the two shapes by cross products, in 64 bits so that they cannot overflow. A 64 x 64
  // picture in a box of 40 x 10 cells has 40 x 20 pixels to fill: 1280 is not above 2560, so the
  // height is the limit and tw becomes 20.
  if (static_cast<long long>(w) * boxH > static_cast<long long>(h) * boxW) {
    th = std::max(1, static_cast<int>(std::lround(static_cast<double>(boxW) * h / w)));
  } else {
    tw = std::max(1, static_cast<int>(std::lround(static_cast<double>(boxH) * w / h)));
  }
  if (tw < 4 || th < 4) return out;
  out.columns = tw;
  // An odd height still needs a row for its last pixel; the half below it lies past th, and
  // pixel() gives -1 for it.
  out.rows = (th + 1) / 2;
  out.x = (boxColumns - out.columns) / 2;
  out.y = (boxRows - out.rows) / 2;
  const auto pixel = [&](int tx, int ty) {
    if (ty >= th) return -1;
    // Each terminal pixel averages the block of source pixels under it, at least one.
    const int x0 = static_cast<int>(static_cast<long long>(tx) * w / tw);
    // When the picture is enlarged, both ends can fall on the same source pixel. The block is then
    // widened to one pixel, or Average() would have nothing to count.
    const int x1 = std::max(x0 + 1, static_cast<int>(static_cast<long long>(tx + 1) * w / tw));
    const int y0 = static_cast<int>(static_cast<long long>(ty) * h / th);
    const int y1 = std::max(y0 + 1, static_cast<int>(static_cast<long long>(ty + 1) * h / th));
    const Sample s = Average(picture, x0, y0, std::min(x1, w), std::min(y1, h));
    if (!s.opaque) return -1;
    return NearestTerminalColor(static_cast<std::uint8_t>(s.rgb.r), static_cast<std::uint8_t>(s.rgb.g),
                                static_cast<std::uint8_t>(s.rgb.b), colors);
  };
  out.cells.reserve(static_cast<size_t>(out.columns * out.rows));
  for (int row = 0; row < out.rows; ++row) {
    for (int column = 0; column < out.columns; ++column) {
      out.cells.push_back(HalfBlockCell{pixel(column, row * 2), pixel(column, row * 2 + 1)});
    }
  }
  return out;
}

}  // namespace brawlnova
