#pragma once
#include <curses.h>

#include <climits>
#include <cstdlib>
#include <string>

namespace brawlnova {

// The characters of one row of the curses screen, as UTF-8.
inline std::string ScreenRow(int y) {
  std::string row;
  for (int x = 0; x < COLS; ++x) {
    cchar_t cell;
    wchar_t wide[CCHARW_MAX + 1] = {};
    attr_t attrs;
    short pair;
    mvin_wch(y, x, &cell);
    getcchar(&cell, wide, &attrs, &pair, nullptr);
    char bytes[MB_LEN_MAX * (CCHARW_MAX + 1)] = {};
    std::wcstombs(bytes, wide, sizeof bytes);
    row += bytes;
  }
  return row;
}

// The whole curses screen, a line per row.
inline std::string ScreenText() {
  std::string all;
  for (int y = 0; y < LINES; ++y) all += ScreenRow(y) + "\n";
  return all;
}

}  // namespace brawlnova
