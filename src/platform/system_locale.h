#pragma once
#include <string>
#include <string_view>

namespace brawlnova {

// The locale the system asks programs to speak in, for messages: LC_ALL, then
// LC_MESSAGES, then LANG, the first one set and not empty ("" when none is).
std::string SystemMessagesLocale();

// The language part of a locale name, in lower case: "es_ES.UTF-8" and "es" give
// "es"; "C", "POSIX" and "" give "" (no language asked for).
std::string LocaleLanguage(std::string_view locale);

}  // namespace brawlnova
