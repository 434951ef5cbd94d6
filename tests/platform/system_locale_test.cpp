/*
 * Checks how the language for messages is found: which environment variable supplies the locale
 * name, and which language that name stands for. Both are table tests; the second changes the
 * process environment through LocaleVariables, which puts it back after each case.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/system_locale.h"

namespace brawlnova {
namespace {

// The language ends at the first underscore, hyphen, dot or @ and comes back in lower case, so
// "EN_us" gives "en". C and POSIX name no language, and "e1" is refused for its digit.
TEST(SystemLocale, TheLanguagePartOfALocaleName) {
  const struct {
    const char* locale;
    const char* language;
  } cases[] = {
      {"es_ES.UTF-8", "es"}, {"es_MX", "es"},  {"es", "es"},       {"en_GB.utf8@euro", "en"}, {"EN_us", "en"},
      {"pt-BR", "pt"},       {"C", ""},        {"C.UTF-8", ""},    {"POSIX", ""},             {"", ""},
      {".UTF-8", ""},        {"e1_ES", ""},    {"@euro", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(LocaleLanguage(c.locale), c.language) << c.locale;
}

// Sets the three variables for one case and restores them afterwards.
class LocaleVariables {
 public:
  LocaleVariables(const char* all, const char* messages, const char* lang) {
    for (int i = 0; i < 3; ++i) {
      const char* old = std::getenv(kNames[i]);
      // Copied because setenv may invalidate the pointer from getenv; nullopt keeps an unset
      // variable apart from an empty one.
      saved_[i] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    Set(0, all);
    Set(1, messages);
    Set(2, lang);
  }
  ~LocaleVariables() {
    for (int i = 0; i < 3; ++i) Set(i, saved_[i] ? saved_[i]->c_str() : nullptr);
  }

 private:
  static void Set(int i, const char* value) {
    if (value) setenv(kNames[i], value, 1);
    else unsetenv(kNames[i]);
  }
  static constexpr const char* kNames[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::optional<std::string> saved_[3];
};

// An empty variable is passed over like an unset one, but "C" counts as a value and is returned.
TEST(SystemLocale, LcAllThenLcMessagesThenLangTheFirstNotEmpty) {
  const struct {
    const char *all, *messages, *lang, *expected;
  } cases[] = {
      {"es_ES.UTF-8", "en_US.UTF-8", "en_US.UTF-8", "es_ES.UTF-8"},
      {nullptr, "es_ES.UTF-8", "en_US.UTF-8", "es_ES.UTF-8"},
      {"", "", "es_AR.UTF-8", "es_AR.UTF-8"},
      {nullptr, nullptr, "C", "C"},
      {nullptr, nullptr, nullptr, ""},
  };
  for (const auto& c : cases) {
    LocaleVariables set(c.all, c.messages, c.lang);
    EXPECT_EQ(SystemMessagesLocale(), c.expected) << (c.all ? c.all : "-") << " " << (c.messages ? c.messages : "-")
                                                  << " " << (c.lang ? c.lang : "-");
  }
}

}  // namespace
}  // namespace brawlnova
