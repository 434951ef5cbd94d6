#pragma once
#include <string>
#include <string_view>

namespace brawlnova {

// Number and flag texts as the game writes them in logs and labels: plain
// decimal, shortest form that reads back the same value, "True"/"False".
std::string FormatNumber(double value);
std::string FormatNumber(float value);
inline std::string FormatNumber(int value) { return std::to_string(value); }
inline const char* FormatBool(bool value) { return value ? "True" : "False"; }

// Every occurrence of `what` in `text` replaced by `with`, left to right, in one
// pass (a replacement is never searched again). An empty `what` changes nothing.
std::string ReplaceAll(std::string_view text, std::string_view what, std::string_view with);

}  // namespace brawlnova
