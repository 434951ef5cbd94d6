#pragma once
#include <charconv>
#include <system_error>

namespace brawlnova {

// std::to_chars / std::from_chars for floating point, also where the standard
// library lacks them: the shortest text that reads back to the same value, fixed
// or scientific, whichever is shorter (fixed on a tie), as std::to_chars writes it.
std::to_chars_result FloatToChars(char* first, char* last, double value);
std::to_chars_result FloatToChars(char* first, char* last, float value);
// Reads a decimal floating-point number as std::from_chars does in its general format.
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value);
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value);

// The fallbacks themselves, on every build, so that they can be checked against the standard library.
namespace float_chars_fallback {
std::to_chars_result ToChars(char* first, char* last, double value);
std::to_chars_result ToChars(char* first, char* last, float value);
std::from_chars_result FromChars(const char* first, const char* last, double& value);
std::from_chars_result FromChars(const char* first, const char* last, float& value);
}  // namespace float_chars_fallback

}  // namespace brawlnova
