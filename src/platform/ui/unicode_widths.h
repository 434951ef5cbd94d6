#pragma once

namespace brawlnova {

// Terminal columns of a code point by the table generated from ICU: 0 for
// combining marks and the zero-width space, 2 for wide and full-width ones, else 1.
inline int TableColumns(char32_t c) {
  struct Range {
    char32_t first, last;
    int columns;
  };
  static constexpr Range kRanges[] = {
#include "platform/ui/unicode_widths.inc"
  };
  int low = 0, high = static_cast<int>(sizeof kRanges / sizeof kRanges[0]) - 1;
  while (low <= high) {
    const int middle = (low + high) / 2;
    if (c < kRanges[middle].first) high = middle - 1;
    else if (c > kRanges[middle].last) low = middle + 1;
    else return kRanges[middle].columns;
  }
  return 1;
}

}  // namespace brawlnova
