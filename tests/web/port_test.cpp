// The browser build's stand-ins for what its standard library and ICU lack,
// checked against the native build's own answers.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/float_chars.h"
#include "platform/ui/unicode_text.h"
#include "platform/ui/unicode_widths.h"

namespace brawlnova {
namespace {

// The fixed seed makes the random part the same on each run, so a failing value comes up again.
// Both the double and the float test build their list here.
template <typename T>
std::vector<T> TableOfValues() {
  using Bits = std::conditional_t<std::is_same_v<T, float>, std::uint32_t, std::uint64_t>;
  // -T(0) is negative zero, which must keep its sign in the text. For float, each literal is first
  // rounded to the nearest float.
  std::vector<T> values = {T(0), -T(0), T(1), T(-1), T(0.1), T(0.2), T(0.3), T(1) / T(3), T(100000), T(1000000),
                           T(1e15), T(1e16), T(1e17), T(1e21), T(1e22), T(1e-4), T(1e-5), T(123456789), T(0.001),
                           std::numeric_limits<T>::min(), std::numeric_limits<T>::max(),
                           std::numeric_limits<T>::denorm_min(), std::numeric_limits<T>::epsilon(),
                           std::numeric_limits<T>::infinity(), -std::numeric_limits<T>::infinity(),
                           std::numeric_limits<T>::quiet_NaN()};
  // Numbers as the configuration and the game write them: tenths, hundredths, seconds, rates.
  for (int i = -3000; i <= 3000; ++i) {
    // The division is done in T, so the value is the one T holds for that decimal: i = 1 gives
    // 0.1, 0.01 and 1/60.
    values.push_back(static_cast<T>(i) / T(10));
    values.push_back(static_cast<T>(i) / T(100));
    values.push_back(static_cast<T>(i) / T(60));
  }
  for (int e = -40; e <= 40; ++e) values.push_back(static_cast<T>(std::pow(10.0, e)));
  // Every kind of bit pattern: normal, subnormal, large and small exponents.
  std::mt19937_64 random(20270103);
  for (int i = 0; i < 200000; ++i) {
    // bit_cast needs equal sizes, so for float the cast to Bits keeps the low 32 bits of the
    // 64-bit draw.
    const T value = std::bit_cast<T>(static_cast<Bits>(random()));
    // Random NaNs are dropped; the quiet NaN listed above still stands for them.
    if (!std::isnan(value)) values.push_back(value);
  }
  return values;
}

// ASSERT_EQ returns from this helper alone, so after a failed double pass the float pass still
// runs.
template <typename T>
void ExpectToCharsAsStandard() {
  int differences = 0;
  for (const T value : TableOfValues<T>()) {
    char expected[64], actual[64];
    // The shortest text of a double takes at most 24 characters, as in -2.2250738585072014e-308,
    // so 64 are plenty.
    const auto e = std::to_chars(expected, expected + sizeof expected, value);
    const auto a = float_chars_fallback::ToChars(actual, actual + sizeof actual, value);
    ASSERT_EQ(a.ec, std::errc());
    // to_chars writes no terminating zero; the returned ptr marks the end of the text.
    const std::string want(expected, e.ptr), got(actual, a.ptr);
    // Each mismatch is counted, but only the first ten are printed.
    if (want != got && ++differences <= 10) ADD_FAILURE() << "value " << want << " written as " << got;
  }
  EXPECT_EQ(differences, 0);
  char small[3];
  // 0.125 needs five characters and the buffer has three, so the call must report the error.
  EXPECT_EQ(float_chars_fallback::ToChars(small, small + sizeof small, T(0.125)).ec, std::errc::value_too_large);
}

TEST(FloatCharsFallback, WritesTheShortestTextAsStdToChars) {
  ExpectToCharsAsStandard<double>();
  ExpectToCharsAsStandard<float>();
}

// Comparing bits tells -0 from 0, which == calls equal.
template <typename T>
auto BitsOf(T value) {
  return std::bit_cast<std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>(value);
}

template <typename T>
void ExpectFromCharsAsStandard(const std::vector<std::string>& texts) {
  for (const std::string& text : texts) {
    // std::from_chars leaves the value alone when it fails, so a text such as "." must leave both
    // at 42.
    T expected = T(42), actual = T(42);
    const auto e = std::from_chars(text.data(), text.data() + text.size(), expected);
    const auto a = float_chars_fallback::FromChars(text.data(), text.data() + text.size(), actual);
    EXPECT_EQ(static_cast<int>(a.ec), static_cast<int>(e.ec)) << '"' << text << '"';
    // The stopping point is compared as an offset: "1.5abc" stops at 3, and "1e" at 1 because the
    // exponent has no digits.
    EXPECT_EQ(a.ptr - text.data(), e.ptr - text.data()) << '"' << text << '"';
    // NaNs may differ in sign and payload, so here being NaN is enough.
    if (std::isnan(expected)) EXPECT_TRUE(std::isnan(actual)) << '"' << text << '"';
    else EXPECT_EQ(BitsOf(actual), BitsOf(expected)) << '"' << text << '"';
  }
}

TEST(FloatCharsFallback, ReadsAsStdFromChars) {
  // Both types read the same texts, so 3.5e38 is a plain number for double but out of range for
  // float.
  std::vector<std::string> texts = {"0", "-0", "1", "0.5", ".5", "5.", ".", "-", "-.5", "+1", " 1", "1e", "1e+",
                                    "1e-3", "1E3", "2.5e+10x", "1.5abc", "inf", "-inf", "infinity", "INF", "infx",
                                    "nan", "-nan", "nan(123)", "nan(", "1e400", "-1e400", "1e-400", "4e-320",
                                    "0x10", "0.1.2", "00012", "", "e5", "1,5", "3.4028235e38", "3.5e38",
                                    "1.17549435e-38", "1e-45", "0.30000000000000004"};
  // Steps of 7 give 0.000000, 0.007000 and so on up to 19.999000, with the six decimals of
  // to_string.
  for (int i = 0; i < 20000; i += 7) texts.push_back(std::to_string(i / 1000.0));
  std::mt19937_64 random(7);
  for (int i = 0; i < 20000; ++i) {
    char buffer[64];
    const double value = std::bit_cast<double>(random());
    if (std::isnan(value)) continue;
    texts.emplace_back(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
  }
  ExpectFromCharsAsStandard<double>(texts);
  ExpectFromCharsAsStandard<float>(texts);
}

// The table the browser build measures columns with must be ICU's answer for
// every code point (regenerate it with the brawlnova-width-table program).
TEST(WidthTable, AgreesWithIcuForEveryCodePoint) {
  int differences = 0;
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    // Surrogates are not characters and have no valid UTF-8 form.
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    std::string utf8;
    // The UTF-8 is built by hand, one to four bytes by range: U+20AC becomes E2 82 AC.
    if (c < 0x80) utf8 = {static_cast<char>(c)};
    else if (c < 0x800) utf8 = {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
    else if (c < 0x10000)
      utf8 = {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
              static_cast<char>(0x80 | (c & 0x3F))};
    else
      utf8 = {static_cast<char>(0xF0 | (c >> 18)), static_cast<char>(0x80 | ((c >> 12) & 0x3F)),
              static_cast<char>(0x80 | ((c >> 6) & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
    if (TableColumns(c) != DisplayWidth(utf8) && ++differences <= 10)
      ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(c) << ": table " << TableColumns(c) << ", ICU "
                    << DisplayWidth(utf8);
  }
  EXPECT_EQ(differences, 0);
}

}  // namespace
}  // namespace brawlnova
