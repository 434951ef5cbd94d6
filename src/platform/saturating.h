#pragma once
#include <cmath>
#include <cstdint>
#include <limits>

// Counters and balances that come from stored or configured numbers stop at
// the limits of int instead of wrapping around.
namespace brawlnova {

constexpr int SaturatedInt(std::int64_t value) {
  constexpr std::int64_t low = std::numeric_limits<int>::min(), high = std::numeric_limits<int>::max();
  return static_cast<int>(value < low ? low : value > high ? high : value);
}

// Truncates toward zero like a cast, but a value beyond int (or NaN, read as 0) stops at the limits.
inline int SaturatedInt(double value) {
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

constexpr int SaturatedAdd(int a, int b) { return SaturatedInt(static_cast<std::int64_t>(a) + b); }
constexpr int SaturatedSubtract(int a, int b) { return SaturatedInt(static_cast<std::int64_t>(a) - b); }
constexpr int SaturatedMultiply(int a, int b) { return SaturatedInt(static_cast<std::int64_t>(a) * b); }

}  // namespace brawlnova
