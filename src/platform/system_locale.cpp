/*
 * Picks the message locale out of the environment and cuts a locale name down to its language.
 */
#include "platform/system_locale.h"

#include <cctype>
#include <cstdlib>

namespace brawlnova {

std::string SystemMessagesLocale() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return value;
  }
  return "";
}

std::string LocaleLanguage(std::string_view locale) {
  // language[_territory][.codeset][@modifier]; "en-GB" is written too.
  const size_t end = locale.find_first_of("_.@-");
  // Without a separator `end` is npos and substr keeps the whole text; "es_ES.UTF-8" is cut at 2,
  // giving "es".
  std::string language(locale.substr(0, end));
  for (char& c : language) {
    if (!std::isalpha(static_cast<unsigned char>(c))) return "";
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  if (language == "c" || language == "posix") return "";
  return language;
}

}  // namespace brawlnova
