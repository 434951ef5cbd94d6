#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/picture.h"

namespace brawlnova {

// The terminal colour (0..colors-1) nearest to an RGB colour: the 6x6x6 cube and
// the grey ramp of a 256-colour terminal, or the standard 16 or 8 colours; -1 when
// the terminal has fewer than 8.
int NearestTerminalColor(std::uint8_t r, std::uint8_t g, std::uint8_t b, int colors);

// One cell of a picture drawn with the upper half block: the upper pixel's colour
// as the glyph's, the lower pixel's as the background; -1 for a transparent half.
struct HalfBlockCell {
  int top = -1, bottom = -1;
  bool operator==(const HalfBlockCell&) const = default;
};

// A picture laid into a box of cells, in proportion (a cell is one pixel wide and
// two high) and centred: `x`, `y` place it inside the box. Empty when the box holds
// less than 4 x 4 of its pixels or the terminal has too few colours.
struct HalfBlockPicture {
  int x = 0, y = 0, columns = 0, rows = 0;
  std::vector<HalfBlockCell> cells;  // rows from the top, `columns` each
  bool empty() const { return cells.empty(); }
  const HalfBlockCell& at(int column, int row) const { return cells[static_cast<size_t>(row * columns + column)]; }
};

HalfBlockPicture HalfBlocks(const Picture& picture, int boxColumns, int boxRows, int colors);

}  // namespace brawlnova
