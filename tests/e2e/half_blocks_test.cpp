/*
 * Checks how RGBA pixels become coloured terminal cells and how a single colour is matched to a
 * palette number. The tests build small pictures in memory, hand them to HalfBlocks with a box in
 * cells and a colour count, and compare the size, offset and colour pair of each result. The
 * colour count is an argument, so one picture can be tried against several palettes.
 */
#include <gtest/gtest.h>

#include <initializer_list>

#include "terminal/half_blocks.h"

namespace brawlnova {
namespace {

struct Px {
  std::uint8_t r, g, b, a;
};
// T has the same colour bytes as K and differs only in alpha, so ignoring alpha would give black
// where -1 is expected.
constexpr Px R{255, 0, 0, 255}, G{0, 255, 0, 255}, B{0, 0, 255, 255}, W{255, 255, 255, 255}, K{0, 0, 0, 255},
    T{0, 0, 0, 0};

// Pixels are listed row by row from the top. Their count is not checked against width times
// height, so the caller must list exactly that many.
Picture Make(int width, int height, std::initializer_list<Px> pixels) {
  Picture p;
  p.width = width;
  p.height = height;
  for (const Px& px : pixels) p.rgba.insert(p.rgba.end(), {px.r, px.g, px.b, px.a});
  return p;
}

TEST(HalfBlocks, TheNearestColourTheTerminalOffers) {
  // With 256 colours the cube number is 16 + 36r + 6g + b over the levels 0, 95, 135, 175, 215,
  // 255: (224, 172, 128) is nearest to (215, 175, 135), steps 4, 3 and 2, which gives 180.
  const struct {
    std::uint8_t r, g, b;
    int colors, expected;
  } cases[] = {
      {255, 0, 0, 256, 196},   {0, 0, 255, 256, 21},     {0, 255, 0, 256, 46},  {255, 255, 255, 256, 231},
      {0, 0, 0, 256, 16},      {128, 128, 128, 256, 244}, {224, 172, 128, 256, 180},
      {255, 0, 0, 16, 9},      {200, 10, 10, 16, 1},     {128, 128, 128, 16, 8},
      {255, 0, 0, 8, 1},       {128, 128, 128, 8, 7},    {20, 20, 20, 8, 0},
      {255, 0, 0, 2, -1},
  };
  for (const auto& c : cases) {
    // Without the int casts the message would print the bytes as characters.
    EXPECT_EQ(NearestTerminalColor(c.r, c.g, c.b, c.colors), c.expected)
        << int(c.r) << "," << int(c.g) << "," << int(c.b) << " in " << c.colors;
  }
}

// Two pixel rows make a cell: the upper one the glyph's colour, the lower one the
// background; transparent halves are -1.
TEST(HalfBlocks, PixelsBecomeUpperAndLowerHalvesOfCells) {
  const Picture picture = Make(4, 4, {R, R, B, B,   //
                                      K, R, B, W,   //
                                      W, T, G, G,   //
                                      T, T, G, K});
  const HalfBlockPicture cells = HalfBlocks(picture, 4, 2, 256);
  // A wrong size ends the test here, before the loops read cells by position.
  ASSERT_EQ(cells.columns, 4);
  ASSERT_EQ(cells.rows, 2);
  EXPECT_EQ(cells.x, 0);
  EXPECT_EQ(cells.y, 0);
  const HalfBlockCell expected[2][4] = {{{196, 16}, {196, 196}, {21, 21}, {21, 231}},
                                        {{231, -1}, {-1, -1}, {46, 46}, {46, 16}}};
  for (int row = 0; row < 2; ++row) {
    for (int column = 0; column < 4; ++column) {
      EXPECT_EQ(cells.at(column, row), expected[row][column]) << "cell " << column << "," << row;
    }
  }
  // The same picture on an 8-colour terminal.
  const HalfBlockPicture plain = HalfBlocks(picture, 4, 2, 8);
  ASSERT_FALSE(plain.empty());
  EXPECT_EQ(plain.at(0, 0), (HalfBlockCell{1, 0}));
  EXPECT_EQ(plain.at(3, 0), (HalfBlockCell{4, 7}));
}

TEST(HalfBlocks, ABiggerPictureIsAveragedInProportionAndCentred) {
  // 8 x 8 in blocks of 2 x 2: red and blue on top, green and a half-transparent
  // block below, which counts as there.
  Picture picture;
  picture.width = picture.height = 8;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      Px p = y < 4 ? (x < 4 ? R : B) : (x < 4 ? G : Px{255, 255, 255, static_cast<std::uint8_t>((x + y) % 2 ? 255 : 0)});
      if (y < 4 && x < 4 && (x + y) % 2) p = Px{155, 0, 0, 255};  // averages to (205, 0, 0)
      picture.rgba.insert(picture.rgba.end(), {p.r, p.g, p.b, p.a});
    }
  }
  // A box 10 wide and 2 high holds it 4 x 4 pixels, centred: 3 columns in.
  const HalfBlockPicture cells = HalfBlocks(picture, 10, 2, 256);
  ASSERT_EQ(cells.columns, 4);
  ASSERT_EQ(cells.rows, 2);
  EXPECT_EQ(cells.x, 3);
  EXPECT_EQ(cells.y, 0);
  // 205 is nearest to the cube level 215, step 4, so 16 + 36 * 4 = 160, not the 196 of pure red.
  EXPECT_EQ(cells.at(0, 0), (HalfBlockCell{160, 160})) << "the average of the reds, (205, 0, 0)";
  EXPECT_EQ(cells.at(3, 0), (HalfBlockCell{21, 21}));
  EXPECT_EQ(cells.at(0, 1), (HalfBlockCell{46, 46}));
  EXPECT_EQ(cells.at(3, 1), (HalfBlockCell{231, 231}));
  // A tall box: 4 columns, the 4 pixel rows in 2 cell rows, centred vertically.
  const HalfBlockPicture tall = HalfBlocks(picture, 4, 5, 256);
  // Five rows offer 10 pixel rows, but the 4 columns limit the square to 4 x 4. Three rows stay
  // free, and half of that rounds down to 1.
  EXPECT_EQ(tall.columns, 4);
  EXPECT_EQ(tall.rows, 2);
  EXPECT_EQ(tall.y, 1);
}

TEST(HalfBlocks, NothingWithoutRoomColoursOrPixels) {
  const Picture square = Make(4, 4, {R, R, R, R, R, R, R, R, R, R, R, R, R, R, R, R});
  EXPECT_TRUE(HalfBlocks(square, 3, 2, 256).empty()) << "3 x 4 pixels is too small";
  EXPECT_TRUE(HalfBlocks(square, 8, 1, 256).empty()) << "one row holds 2 pixels";
  EXPECT_FALSE(HalfBlocks(square, 4, 2, 256).empty());
  EXPECT_TRUE(HalfBlocks(square, 4, 2, 0).empty()) << "a terminal without colours";
  EXPECT_TRUE(HalfBlocks(Make(8, 1, {R, R, R, R, R, R, R, R}), 8, 4, 256).empty()) << "a strip too thin to show";
  Picture broken = square;
  // A 4 x 4 picture needs 64 bytes, so 10 no longer match its stated size.
  broken.rgba.resize(10);
  EXPECT_TRUE(HalfBlocks(broken, 4, 2, 256).empty());
  EXPECT_TRUE(HalfBlocks(Picture{}, 4, 2, 256).empty());
}

}  // namespace
}  // namespace brawlnova
