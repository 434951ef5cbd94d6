/*
 * Turns a fighter's pose into rows of text that the arena view can place around the fighter's
 * centre column. Both pose tables are written facing right only; FigureFor picks one by height,
 * then gives each row its own left offset and, for a fighter facing left, flips the characters.
 * Rows differ in width and some hold multi-byte signs, so widths are counted in code points, not
 * bytes. Nothing is kept between calls.
 */
#include "terminal/arena_figures.h"

#include <algorithm>

namespace brawlnova {

namespace {

// Rows as seen facing right, each starting one column left of the centre.
std::array<std::string, 3> RightFacing(FighterPose pose, bool striking, int step) {
  switch (pose) {
    case FighterPose::Walk:
      // The legs change every 8 steps: steps 0 to 7 give the open stride, 8 to 15 the closed one,
      // 16 the open one again.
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
    case FighterPose::Victory: return {"\\o/", " | ", "/ \\"};
    case FighterPose::Stand:
    default: return {" o ", "/|\\", "/ \\"};
  }
}

// The large figure, seen facing right, each row starting three columns left of the centre.
std::vector<std::string> LargeRightFacing(FighterPose pose, bool striking, int step) {
  const std::string head = "   O", arms = "  /|\\", body = " / | \\", waist = "   |", thighs = "  / \\",
                    feet = " /   \\";
  switch (pose) {
    case FighterPose::Walk:
      if ((step / 8) % 2) return {head, arms, body, waist, "   |\\", "   | \\"};
      return {head, arms, body, waist, thighs, feet};
    case FighterPose::Guard: return {"   O]", "  /|]", " / |", waist, thighs, feet};
    case FighterPose::Block: return {"   O#", "  /|#", " / |", waist, thighs, feet};
    case FighterPose::Punch:
      return {head, striking ? "  /|=====o" : "  /|=o", " / |", waist, thighs, feet};
    case FighterPose::Kick:
      if (striking) return {head, arms, body, "   |_____o", "  /", " /"};
      return {head, arms, body, waist, "  / |", " /  o"};
    case FighterPose::Head:
      if (striking) return {"      O", "    _/|\\", "   / /", "   /", "  / \\", " /   \\"};
      return {"    O", "   /|\\", "  / |", "   /", "  / \\", " /   \\"};
    case FighterPose::Slide:
      // The empty rows keep the figure six rows tall. DrawArena counts up from the ground by the
      // number of rows, so a shorter list would still touch the ground but change the height.
      if (striking) return {"", "", "", "", "  O__", " /____\\___o"};
      return {"", "", "", "", "  O_", " /___\\"};
    case FighterPose::Special:
      if (striking) return {head, "  /|≡≡≡≡≡>", " / |", waist, thighs, feet};
      return {" \\ O /", "  \\|/", "   |", waist, thighs, feet};
    case FighterPose::Hit: return {"  O", " \\|\\", "  | \\", "   \\", "  / \\", " /   \\"};
    case FighterPose::Down: return {"", "", "", "", "", "O--|-/\\_"};
    case FighterPose::Victory: return {"\\  O  /", " \\_|_/", "   |", waist, thighs, feet};
    case FighterPose::Stand:
    default: return {head, arms, body, waist, thighs, feet};
  }
}

// The mirror image of a row's characters.
std::string Mirror(const std::string& row) {
  // Reverses by code point, so the multi-byte signs stay whole.
  std::vector<std::string> cells;
  for (size_t i = 0; i < row.size();) {
    const unsigned char c = static_cast<unsigned char>(row[i]);
    // The lead byte gives the length: "≡" starts with 0xE2, and 0xE2 >> 4 is 14, so it takes 3
    // bytes. Input must be valid UTF-8, since a stray continuation byte would count as 4.
    const size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
    std::string cell = row.substr(i, len);
    // One else-chain per cell, so a sign just swapped is not swapped back. Signs without a listed
    // partner, such as "#" or "_", stay as they are.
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
  // Continuation bytes have the form 10xxxxxx and are skipped, so "/|≡≡>" counts 5 although it
  // holds 9 bytes. This equals the width only while each sign takes one column.
  for (unsigned char c : row) n += (c & 0xC0) != 0x80;
  return n;
}

}  // namespace

FigureRows FigureFor(FighterPose pose, int facing, bool striking, int step, int rows) {
  FigureRows figure;
  // Any height below six gets the small figure, so 4 or 5 still returns three rows.
  const bool large = rows >= kLargeFigureRows;
  if (large) {
    figure.rows = LargeRightFacing(pose, striking, step);
  } else {
    const auto small = RightFacing(pose, striking, step);
    figure.rows.assign(small.begin(), small.end());
  }
  // With centre 1, the punch "/|---" spans columns -1 to 3 facing right; facing left it starts at
  // 1 + 1 - 5 = -3 and ends at 1. Changing a table's indent means changing this number too.
  const int centre = large ? 3 : 1;  // the column of the centre in a right-facing row
  figure.left.resize(figure.rows.size());
  for (size_t i = 0; i < figure.rows.size(); ++i) {
    if (facing >= 0) {
      figure.left[i] = -centre;
    } else {
      // Mirrored about the centre: the row now ends as far right of it as it began left.
      figure.left[i] = centre + 1 - Cells(figure.rows[i]);
      figure.rows[i] = Mirror(figure.rows[i]);
    }
  }
  return figure;
}

}  // namespace brawlnova
