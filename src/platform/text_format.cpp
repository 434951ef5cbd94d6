/*
 * Turns floating-point values into text through std::to_chars, which ignores the locale.
 */
#include "platform/text_format.h"

#include <charconv>

namespace brawlnova {

namespace {
template <typename T>
std::string Shortest(T value) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}
}  // namespace

std::string FormatNumber(double value) { return Shortest(value); }
// Kept apart from double: 0.1f gives "0.1", but widened first would give "0.10000000149011612".
std::string FormatNumber(float value) { return Shortest(value); }

}  // namespace brawlnova
