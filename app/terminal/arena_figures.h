#pragma once
#include <array>
#include <string>

#include "framework/stock/arena_view.h"

namespace brawlnova {

// A fighter drawn in cells: three rows of text, the first cell of each row at
// `left` columns from the fighter's centre (negative is to the left).
struct FigureRows {
  std::array<std::string, 3> rows;
  std::array<int, 3> left{};
};

// The figure of a pose, facing right (+1) or left (-1). `striking` stretches the
// limb of an attack; `step` alternates a walker's legs.
FigureRows FigureFor(FighterPose pose, int facing, bool striking, int step);

}  // namespace brawlnova
