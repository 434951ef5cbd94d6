/*
 * Text helpers over ICU for UTF-8 strings: capitals, collation order and width in terminal
 * columns. The two collation functions make their own collators, one per sort and one kept for the
 * life of the program, and each has a fallback when ICU cannot supply one. Cutting relies on the
 * width function both to see whether a text fits and to measure each character it keeps.
 */
#include "platform/ui/unicode_text.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <memory>

namespace brawlnova {

std::string ToUpperCase(std::string_view utf8) {
  icu::UnicodeString text = icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
  text.toUpper(icu::Locale::getRoot());
  std::string out;
  text.toUTF8String(out);
  return out;
}

// Uses English collation, or plain byte order when no collator can be made. The stable sort keeps
// strings that collate as equal in their incoming order.
void SortCultureAware(std::vector<std::string>& strings) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(icu::Locale::getEnglish(), status));
  if (U_FAILURE(status) || !collator) {
    std::sort(strings.begin(), strings.end());
    return;
  }
  std::stable_sort(strings.begin(), strings.end(), [&](const std::string& a, const std::string& b) {
    // ICU calls do nothing when handed a failed status, so each comparison starts with a fresh
    // one.
    UErrorCode s = U_ZERO_ERROR;
    return collator->compareUTF8(a, b, s) == UCOL_LESS;
  });
}

int CollationCompare(std::string_view a, std::string_view b) {
  // Built on the first call and reused, since creating a collator is costly. If creation fails it
  // stays null, and every pair then compares as equal.
  static const std::unique_ptr<icu::Collator> collator = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> made(icu::Collator::createInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) made.reset();
    return made;
  }();
  if (!collator) return 0;
  UErrorCode status = U_ZERO_ERROR;
  const UCollationResult result = collator->compareUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
                                                        icu::StringPiece(b.data(), static_cast<int32_t>(b.size())),
                                                        status);
  if (U_FAILURE(status)) return 0;
  return result == UCOL_LESS ? -1 : result == UCOL_GREATER ? 1 : 0;
}

int DisplayWidth(std::string_view utf8) {
  int width = 0;
  int32_t i = 0;
  const int32_t length = static_cast<int32_t>(utf8.size());
  while (i < length) {
    UChar32 c;
    U8_NEXT(utf8.data(), i, length, c);
    // U8_NEXT yields a negative value for ill-formed bytes and still moves past them, so the loop
    // ends and each such sequence counts as one column.
    if (c < 0) {
      ++width;
      continue;
    }
    const int8_t type = u_charType(c);
    if (type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK || c == 0x200B) continue;
    const int ea = u_getIntPropertyValue(c, UCHAR_EAST_ASIAN_WIDTH);
    width += (ea == U_EA_WIDE || ea == U_EA_FULLWIDTH) ? 2 : 1;
  }
  return width;
}

std::string CutToWidth(std::string_view utf8, int columns) {
  if (DisplayWidth(utf8) <= columns) return std::string(utf8);
  if (columns <= 0) return "";
  // Whole characters while they leave a column for the ellipsis; marks stay on their letter.
  size_t keep = 0;
  int used = 0;
  int32_t i = 0;
  const int32_t length = static_cast<int32_t>(utf8.size());
  while (i < length) {
    const int32_t start = i;
    UChar32 c;
    U8_NEXT(utf8.data(), i, length, c);
    const int w = DisplayWidth(utf8.substr(static_cast<size_t>(start), static_cast<size_t>(i - start)));
    // One column is held back for the ellipsis: "abcdef" cut to 4 keeps "abc" and becomes "abc…".
    // A combining mark has width 0, so it still passes once the columns are full.
    if (used + w > columns - 1) break;
    used += w;
    keep = static_cast<size_t>(i);
  }
  std::string head(utf8.substr(0, keep));
  while (!head.empty() && head.back() == ' ') head.pop_back();
  return head + "…";
}

}  // namespace brawlnova
