#pragma once
#include <string>

namespace brawlnova {

// Number and flag texts as the game writes them in logs and labels: plain
// decimal, shortest form that reads back the same value, "True"/"False".
std::string FormatNumber(double value);
std::string FormatNumber(float value);
inline std::string FormatNumber(int value) { return std::to_string(value); }
inline const char* FormatBool(bool value) { return value ? "True" : "False"; }

}  // namespace brawlnova
