#pragma once
#include <optional>
#include <string_view>

namespace brawlnova {

// One mouse report of an xterm-style terminal, with the cell it names (0-based).
struct MouseReport {
  enum class Kind { Press, Release, Motion };
  Kind kind = Kind::Press;
  int button = 0;  // 0 left, 1 middle, 2 right, 3 none (an X10 release), 64 and up the wheel
  int column = 0, row = 0;
};

// The terminal is asked for presses, releases and motion while a button is held
// (modes 1000 and 1002), reported as "ESC [ < b ; x ; y M|m" (mode 1006), or in
// the older "ESC [ M b x y" form by terminals without it.
inline constexpr const char* kMouseReportingOn = "\033[?1000h\033[?1002h\033[?1006h";
inline constexpr const char* kMouseReportingOff = "\033[?1006l\033[?1002l\033[?1000l";

// The part of a 1006 report after "ESC [ <": "b;x;y" and the final 'M' (press or
// motion) or 'm' (release). Null when it is not one.
std::optional<MouseReport> ParseSgrMouseReport(std::string_view params, char final);
// The three bytes after "ESC [ M", each offset by 32.
std::optional<MouseReport> ParseX10MouseReport(unsigned char b, unsigned char x, unsigned char y);

}  // namespace brawlnova
