// The text layer in the browser: capitals and collation by the browser's own
// Unicode support (JavaScript's toUpperCase and Intl.Collator), widths from the
// table generated from ICU.
#include <emscripten.h>

#include <algorithm>
#include <cstdlib>

#include "platform/ui/unicode_text.h"
#include "platform/ui/unicode_widths.h"

// clang-format off
EM_JS(char*, brawlnova_to_upper, (const char* text, int length), {
  const upper = UTF8ToString(text, length).toUpperCase();
  const size = lengthBytesUTF8(upper) + 1;
  const out = _malloc(size);
  stringToUTF8(upper, out, size);
  return out;
});

EM_JS(int, brawlnova_collate, (const char* a, int aLength, const char* b, int bLength), {
  if (!Module.brawlnovaCollator) Module.brawlnovaCollator = new Intl.Collator("en", {usage: "sort", sensitivity: "variant"});
  return Module.brawlnovaCollator.compare(UTF8ToString(a, aLength), UTF8ToString(b, bLength));
});
// clang-format on

namespace brawlnova {

namespace {

// The next code point of a UTF-8 text from `i`, or -1 for an ill-formed
// sequence, which is skipped as a whole (its longest valid head, at least one byte).
int NextCodePoint(std::string_view s, size_t& i) {
  const auto byte = [&](size_t at) { return static_cast<unsigned char>(s[at]); };
  const unsigned lead = byte(i++);
  if (lead < 0x80) return static_cast<int>(lead);
  int trail = 0;
  unsigned low = 0x80, high = 0xBF;
  int c = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    trail = 1;
    c = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    trail = 2;
    c = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    trail = 3;
    c = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return -1;
  }
  for (int k = 0; k < trail; ++k) {
    if (i >= s.size()) return -1;
    const unsigned b = byte(i);
    if (b < low || b > high) return -1;
    c = (c << 6) | static_cast<int>(b & 0x3F);
    ++i;
    low = 0x80;
    high = 0xBF;
  }
  return c;
}

}  // namespace

std::string ToUpperCase(std::string_view utf8) {
  char* upper = brawlnova_to_upper(utf8.data(), static_cast<int>(utf8.size()));
  std::string out(upper);
  std::free(upper);
  return out;
}

int CollationCompare(std::string_view a, std::string_view b) {
  const int order = brawlnova_collate(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()));
  return order < 0 ? -1 : order > 0 ? 1 : 0;
}

void SortCultureAware(std::vector<std::string>& strings) {
  std::stable_sort(strings.begin(), strings.end(),
                   [](const std::string& a, const std::string& b) { return CollationCompare(a, b) < 0; });
}

int DisplayWidth(std::string_view utf8) {
  int width = 0;
  size_t i = 0;
  while (i < utf8.size()) {
    const int c = NextCodePoint(utf8, i);
    width += c < 0 ? 1 : TableColumns(static_cast<char32_t>(c));
  }
  return width;
}

std::string CutToWidth(std::string_view utf8, int columns) {
  if (DisplayWidth(utf8) <= columns) return std::string(utf8);
  if (columns <= 0) return "";
  // Whole characters while they leave a column for the ellipsis; marks stay on their letter.
  size_t keep = 0;
  int used = 0;
  size_t i = 0;
  while (i < utf8.size()) {
    const int c = NextCodePoint(utf8, i);
    const int w = c < 0 ? 1 : TableColumns(static_cast<char32_t>(c));
    if (used + w > columns - 1) break;
    used += w;
    keep = i;
  }
  std::string head(utf8.substr(0, keep));
  while (!head.empty() && head.back() == ' ') head.pop_back();
  return head + "…";
}

}  // namespace brawlnova
