#pragma once
#include <array>
#include <string>
#include <vector>

#include "framework/stock/arena_view.h"

namespace brawlnova {

// A fighter drawn in cells: rows of text from the head down to the feet, the
// first cell of each row at `left` columns from the fighter's centre (negative
// is to the left).
struct FigureRows {
  std::vector<std::string> rows;
  std::vector<int> left;
};

// The rows of the small figure and of the large one, for arenas with room for it.
constexpr int kSmallFigureRows = 3;
constexpr int kLargeFigureRows = 6;

// The figure of a pose, facing right (+1) or left (-1), `rows` tall (the small or
// the large one). `striking` stretches the limb of an attack; `step` alternates a
// walker's legs.
FigureRows FigureFor(FighterPose pose, int facing, bool striking, int step, int rows = kSmallFigureRows);

}  // namespace brawlnova
