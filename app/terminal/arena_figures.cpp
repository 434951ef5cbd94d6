#include "terminal/arena_figures.h"

#include <algorithm>

namespace brawlnova {

namespace {

// Rows as seen facing right, each starting one column left of the centre.
std::array<std::string, 3> RightFacing(FighterPose pose, bool striking, int step) {
  switch (pose) {
    case FighterPose::Walk:
      return {" o ", "/|\\", (step / 8) % 2 ? " | " : "/ \\"};
    case FighterPose::Guard: return {" o]", "/|]", "/ \\"};
    case FighterPose::Block: return {" o#", "/|#", "/ \\"};
    case FighterPose::Punch: return {" o ", striking ? "/|---" : "/|-", "/ \\"};
    case FighterPose::Kick: return {" o ", "/|\\", striking ? "/ \\__" : "/ |"};
    case FighterPose::Head: return {striking ? "   o" : "  o", " /|", "/ \\"};
    case FighterPose::Slide: return {"   ", " o_", striking ? "/__\\__" : "/_\\"};
    case FighterPose::Special: return {striking ? " o " : "\\o/", striking ? "/|≡≡>" : " | ", "/ \\"};
    case FighterPose::Hit: return {"\\o ", " |\\", "/ \\"};
    case FighterPose::Down: return {"    ", "    ", "o__/"};
    case FighterPose::Stand:
    default: return {" o ", "/|\\", "/ \\"};
  }
}

// The mirror image of a row's characters.
std::string Mirror(const std::string& row) {
  // Reverses by code point, so the multi-byte signs stay whole.
  std::vector<std::string> cells;
  for (size_t i = 0; i < row.size();) {
    const unsigned char c = static_cast<unsigned char>(row[i]);
    const size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
    std::string cell = row.substr(i, len);
    if (cell == "/") cell = "\\";
    else if (cell == "\\") cell = "/";
    else if (cell == "[") cell = "]";
    else if (cell == "]") cell = "[";
    else if (cell == "<") cell = ">";
    else if (cell == ">") cell = "<";
    cells.push_back(cell);
    i += len;
  }
  std::reverse(cells.begin(), cells.end());
  std::string out;
  for (const std::string& cell : cells) out += cell;
  return out;
}

int Cells(const std::string& row) {
  int n = 0;
  for (unsigned char c : row) n += (c & 0xC0) != 0x80;
  return n;
}

}  // namespace

FigureRows FigureFor(FighterPose pose, int facing, bool striking, int step) {
  FigureRows figure;
  figure.rows = RightFacing(pose, striking, step);
  for (size_t i = 0; i < figure.rows.size(); ++i) {
    if (facing >= 0) {
      figure.left[i] = -1;
    } else {
      // Mirrored about the centre: the row now ends one column right of it.
      figure.left[i] = 2 - Cells(figure.rows[i]);
      figure.rows[i] = Mirror(figure.rows[i]);
    }
  }
  return figure;
}

}  // namespace brawlnova
