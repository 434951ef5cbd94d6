/*
 * Turns numbers into text through a stack buffer and replaces substrings in a single forward pass.
 */
#include "platform/text_format.h"

#include "platform/float_chars.h"

namespace brawlnova {

namespace {
template <typename T>
std::string Shortest(T value) {
  char buffer[64];
  auto result = FloatToChars(buffer, buffer + sizeof buffer, value);
  // The end comes from `result.ptr`; the buffer is not read as a terminated string.
  return std::string(buffer, result.ptr);
}
}  // namespace

std::string FormatNumber(double value) { return Shortest(value); }
std::string FormatNumber(float value) { return Shortest(value); }

std::string ReplaceAll(std::string_view text, std::string_view what, std::string_view with) {
  if (what.empty()) return std::string(text);
  std::string out;
  out.reserve(text.size());
  size_t from = 0;
  for (size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, from)) {
    out.append(text, from, at - from);
    out.append(with);
    // Searching resumes after the match: "aaa" with "aa" replaced by "b" gives "ba".
    from = at + what.size();
  }
  out.append(text, from);
  return out;
}

}  // namespace brawlnova
