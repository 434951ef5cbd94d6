/*
 * Turns float and double values into their shortest round-trip text and reads them back, through
 * the standard library where it has the functions and through a fallback built on snprintf, strtof
 * and strtod where it does not. Writing finds the fewest digits that read back equal, lays them
 * out both fixed and scientific, and keeps the shorter text. Reading first marks how much of the
 * input is a number, then converts a copy of just that part. The fallback is compiled on every
 * build, and the macro only picks what the FloatToChars and FloatFromChars overloads call.
 */
#include "platform/float_chars.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

// libc++ gained floating-point to_chars in version 14 and from_chars later still.
#if defined(_LIBCPP_VERSION)
#define BRAWLNOVA_STD_FLOAT_CHARS 0
#else
// _LIBCPP_VERSION is defined by the library's own headers, so this test has to stay below the
// standard includes.
#define BRAWLNOVA_STD_FLOAT_CHARS 1
#endif

namespace brawlnova {

namespace float_chars_fallback {

namespace {

template <typename T>
T ReadBack(const char* text) {
  // A float is read back as a float: "0.1" equals 0.1f that way, while as a double it would differ
  // from the widened value and cost needless digits.
  if constexpr (std::is_same_v<T, float>) return std::strtof(text, nullptr);
  else return std::strtod(text, nullptr);
}

// The digits and decimal exponent of the shortest round trip: value = 0.d1d2... x 10^(exponent+1),
// that is d1.d2... x 10^exponent. Among texts of that length the nearest one, as printf rounds.
template <typename T>
void ShortestDigits(T value, std::string& digits, int& exponent) {
  // 9 digits for float and 17 for double, enough for any finite value to read back equal, so the
  // last try needs no further check.
  constexpr int kMaxDigits = std::numeric_limits<T>::max_digits10;
  char buffer[64];
  for (int precision = 1; precision <= kMaxDigits; ++precision) {
    std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, static_cast<double>(value));
    if (ReadBack<T>(buffer) == value || precision == kMaxDigits) break;
  }
  // buffer: d[.ddd]e[+-]xx
  const char* e = std::strchr(buffer, 'e');
  digits.clear();
  for (const char* p = buffer; p < e; ++p)
    if (*p != '.') digits += *p;
  exponent = std::atoi(e + 1);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

// A whole number past its shortest digits is written with its exact digits, as std::to_chars does.
std::string Fixed(const std::string& digits, int exponent, double magnitude) {
  std::string out;
  const int count = static_cast<int>(digits.size());
  // 0.00123 has digits "123" and exponent -3, so two zeros go between the point and the digits.
  if (exponent < 0) {
    out = "0.";
    out.append(static_cast<size_t>(-exponent - 1), '0');
    out += digits;
  } else if (exponent + 1 >= count) {
    // The largest double has 309 digits before the point, which fits. 2^60 has 16 shortest digits
    // but is written out in full as 1152921504606846976.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.0f", magnitude);
    out = buffer;
  } else {
    // 12.5 has digits "125" and exponent 1, so the point goes after two digits.
    out = digits.substr(0, static_cast<size_t>(exponent + 1)) + "." + digits.substr(static_cast<size_t>(exponent + 1));
  }
  return out;
}

// Needs at least one digit. The exponent has a sign and two digits or more: "1e+05", "1.5e-07",
// "1e+300".
std::string Scientific(const std::string& digits, int exponent) {
  std::string out(1, digits[0]);
  if (digits.size() > 1) out += "." + digits.substr(1);
  char e[16];
  std::snprintf(e, sizeof e, "e%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
  return out + e;
}

template <typename T>
std::to_chars_result Write(char* first, char* last, T value) {
  std::string text;
  // NaN and infinity must be caught before ShortestDigits, which looks for an 'e' that printf's
  // text for them lacks.
  if (std::isnan(value)) {
    text = std::signbit(value) ? "-nan" : "nan";
  } else if (std::isinf(value)) {
    text = value < 0 ? "-inf" : "inf";
  } else if (value == 0) {
    text = std::signbit(value) ? "-0" : "0";
  } else {
    std::string digits;
    int exponent = 0;
    ShortestDigits(std::fabs(value), digits, exponent);
    const std::string fixed = Fixed(digits, exponent, std::fabs(static_cast<double>(value)));
    const std::string scientific = Scientific(digits, exponent);
    // Only a strictly shorter scientific text wins: 100000 becomes "1e+05", but 10000 ties with
    // "1e+04" at five characters and stays fixed.
    text = scientific.size() < fixed.size() ? scientific : fixed;
    if (std::signbit(value)) text = "-" + text;
  }
  // Checked before copying, so a buffer that is too small is left untouched. No terminating zero
  // is written in either case.
  if (static_cast<std::ptrdiff_t>(text.size()) > last - first) return {last, std::errc::value_too_large};
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), std::errc()};
}

bool Digit(char c) { return c >= '0' && c <= '9'; }

// The word must be in lower case, since setting bit 0x20 lowers only the input's letters.
bool StartsWithNoCase(const char* p, const char* last, const char* word) {
  for (; *word; ++word, ++p)
    if (p == last || (*p | 0x20) != *word) return false;
  return true;
}

// The longest head of [first, last) that is a number of the general format.
const char* ScanNumber(const char* first, const char* last) {
  const char* p = first;
  if (p != last && *p == '-') ++p;
  // The longer word is tried first; otherwise "infinity" would end after "inf".
  if (StartsWithNoCase(p, last, "infinity")) return p + 8;
  if (StartsWithNoCase(p, last, "inf")) return p + 3;
  if (StartsWithNoCase(p, last, "nan")) {
    p += 3;
    // "nan(12)" is taken whole, but without the closing bracket only "nan" counts.
    if (p != last && *p == '(') {
      const char* q = p + 1;
      while (q != last && (Digit(*q) || ((*q | 0x20) >= 'a' && (*q | 0x20) <= 'z') || *q == '_')) ++q;
      if (q != last && *q == ')') return q + 1;
    }
    return p;
  }
  const char* digitsStart = p;
  while (p != last && Digit(*p)) ++p;
  bool any = p != digitsStart;
  if (p != last && *p == '.') {
    const char* q = p + 1;
    while (q != last && Digit(*q)) ++q;
    // A point needs a digit on at least one side: "5." and ".5" are numbers, "." is not.
    if (any || q != p + 1) {
      any = true;
      p = q;
    }
  }
  if (!any) return first;
  if (p != last && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    if (q != last && (*q == '+' || *q == '-')) ++q;
    // An exponent without digits is left unread, so "1e+" yields 1 and stops before the 'e'.
    if (q != last && Digit(*q)) {
      while (q != last && Digit(*q)) ++q;
      p = q;
    }
  }
  return p;
}

// strtod needs terminated text and would also take leading spaces, a plus sign or hexadecimal, so
// it sees only a copy of what ScanNumber accepted. "0x10" therefore reads as 0 and ends at the
// 'x'.
template <typename T>
std::from_chars_result Read(const char* first, const char* last, T& value) {
  const char* end = ScanNumber(first, last);
  if (end == first) return {first, std::errc::invalid_argument};
  const std::string text(first, end);
  // A successful conversion does not reset errno, so an old ERANGE would be mistaken for this
  // one's.
  errno = 0;
  char* stop = nullptr;
  T parsed;
  if constexpr (std::is_same_v<T, float>) parsed = std::strtof(text.c_str(), &stop);
  else parsed = std::strtod(text.c_str(), &stop);
  // The text "inf" gives infinity without ERANGE and is stored, while "1e999" gives infinity with
  // it and is refused.
  if (errno == ERANGE && (std::isinf(parsed) || parsed == 0 || std::fpclassify(parsed) == FP_SUBNORMAL)) {
    // Out of range: the value is left alone, as std::from_chars does, except for
    // subnormal results, which are in range.
    if (std::fpclassify(parsed) != FP_SUBNORMAL) return {end, std::errc::result_out_of_range};
  }
  value = parsed;
  return {end, std::errc()};
}

}  // namespace

std::to_chars_result ToChars(char* first, char* last, double value) { return Write(first, last, value); }
// Kept apart from the double overload because 0.1f widened to double would print as
// 0.10000000149011612.
std::to_chars_result ToChars(char* first, char* last, float value) { return Write(first, last, value); }
std::from_chars_result FromChars(const char* first, const char* last, double& value) { return Read(first, last, value); }
std::from_chars_result FromChars(const char* first, const char* last, float& value) { return Read(first, last, value); }

}  // namespace float_chars_fallback

#if BRAWLNOVA_STD_FLOAT_CHARS
std::to_chars_result FloatToChars(char* first, char* last, double value) { return std::to_chars(first, last, value); }
std::to_chars_result FloatToChars(char* first, char* last, float value) { return std::to_chars(first, last, value); }
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value) {
  return std::from_chars(first, last, value);
}
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) {
  return std::from_chars(first, last, value);
}
#else
std::to_chars_result FloatToChars(char* first, char* last, double value) {
  return float_chars_fallback::ToChars(first, last, value);
}
std::to_chars_result FloatToChars(char* first, char* last, float value) {
  return float_chars_fallback::ToChars(first, last, value);
}
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value) {
  return float_chars_fallback::FromChars(first, last, value);
}
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) {
  return float_chars_fallback::FromChars(first, last, value);
}
#endif

}  // namespace brawlnova
