/*
 * Decodes the two forms of terminal mouse report into a MouseReport, without reading input or
 * keeping state. Both parsers strip the button code with ButtonOf(), take the motion bit from the
 * raw code and turn 1-based cells into 0-based ones.
 */
#include "terminal/mouse_reports.h"

#include <charconv>

namespace brawlnova {

namespace {
constexpr int kMotionBit = 32;
constexpr int kModifierBits = 4 | 8 | 16;  // shift, meta, control

// The button code without its modifiers and motion bit.
int ButtonOf(int code) { return code & ~(kModifierBits | kMotionBit); }
}  // namespace

std::optional<MouseReport> ParseSgrMouseReport(std::string_view params, char final) {
  if (final != 'M' && final != 'm') return std::nullopt;
  int numbers[3] = {};
  const char* at = params.data();
  const char* end = params.data() + params.size();
  for (int i = 0; i < 3; ++i) {
    // from_chars() accepts a minus sign, hence the check for negative numbers.
    auto [next, error] = std::from_chars(at, end, numbers[i]);
    if (error != std::errc() || numbers[i] < 0) return std::nullopt;
    at = next;
    if (i < 2) {
      if (at == end || *at != ';') return std::nullopt;
      ++at;
    }
  }
  // The three numbers must use up the whole text. "32;10;5" with 'M' gives a motion of button 0 at
  // column 9, row 4.
  if (at != end || numbers[1] < 1 || numbers[2] < 1) return std::nullopt;
  MouseReport report;
  report.button = ButtonOf(numbers[0]);
  report.kind = final == 'm'                     ? MouseReport::Kind::Release
                : (numbers[0] & kMotionBit) != 0 ? MouseReport::Kind::Motion
                                                 : MouseReport::Kind::Press;
  report.column = numbers[1] - 1;
  report.row = numbers[2] - 1;
  return report;
}

std::optional<MouseReport> ParseX10MouseReport(unsigned char b, unsigned char x, unsigned char y) {
  // Cells start at 33, which is 32 plus a 1-based position, so a smaller byte names no cell.
  if (b < 32 || x < 33 || y < 33) return std::nullopt;
  const int code = b - 32;
  MouseReport report;
  report.button = ButtonOf(code);
  // This form tells a release only as "no button".
  report.kind = (code & kMotionBit) != 0 ? MouseReport::Kind::Motion
                : report.button == 3     ? MouseReport::Kind::Release
                                         : MouseReport::Kind::Press;
  report.column = x - 33;
  report.row = y - 33;
  return report;
}

}  // namespace brawlnova
