/*
 * Reaches the string fields of a language table by name and puts them on labels. The macro list of
 * texts is expanded here into pairs of name and member pointer, and an index for lookups is built
 * from the pairs. FindText searches that index and applies the member pointer to the table it is
 * called on, so one index serves every language. LocalizedText uses it to fill its label from the
 * language selected in the configuration.
 */
#include "framework/languages/language_options.h"

#include "framework/fight_hub.h"
#include "framework/game.h"
#include "framework/framework_config.h"
#include "framework/services.h"
#include "framework/services.h"
#include "platform/ui/unicode_text.h"

namespace brawlnova {

// Without an entry the result is a reference to the argument itself, so the caller must keep
// assetName alive as long as it uses the result. SelectedItemName returns a copy and has no such
// condition.
const std::string& LanguageOptions::ItemName(const std::string& assetName) const {
  const auto it = itemNames.find(assetName);
  return it == itemNames.end() ? assetName : it->second;
}

std::string SelectedItemName(const std::string& assetName) {
  const LanguageOptions* language = Game::HasCurrent() ? Config().selectedLanguage : nullptr;
  return language ? language->ItemName(assetName) : assetName;
}

namespace {

using Member = std::string LanguageOptions::*;

const std::vector<std::pair<std::string, Member>>& Members() {
  static const std::vector<std::pair<std::string, Member>> members = {
#define BRAWLNOVA_TEXT_MEMBER(name, english) {#name, &LanguageOptions::name},
      BRAWLNOVA_LANGUAGE_TEXTS(BRAWLNOVA_TEXT_MEMBER)
#undef BRAWLNOVA_TEXT_MEMBER
  };
  return members;
}

const std::map<std::string, Member, std::less<>>& MemberIndex() {
  // Built on the first call and then shared. std::less<> lets find take a string_view without
  // making a std::string of it.
  static const std::map<std::string, Member, std::less<>> index = [] {
    std::map<std::string, Member, std::less<>> map;
    for (const auto& [name, member] : Members()) map.emplace(name, member);
    return map;
  }();
  return index;
}

}  // namespace

const std::vector<std::string>& LanguageOptions::TextNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> list;
    for (const auto& entry : Members()) list.push_back(entry.first);
    return list;
  }();
  return names;
}

const std::string* LanguageOptions::FindText(std::string_view textName) const {
  auto it = MemberIndex().find(textName);
  return it == MemberIndex().end() ? nullptr : &(this->*(it->second));
}

std::string* LanguageOptions::FindText(std::string_view textName) {
  auto it = MemberIndex().find(textName);
  return it == MemberIndex().end() ? nullptr : &(this->*(it->second));
}

std::string LanguageOptions::GetLocalizedText(std::string_view textName) const {
  const std::string* text = FindText(textName);
  return text ? *text : std::string();
}

std::vector<std::string> LanguageOptions::GetAllTexts() const {
  std::vector<std::string> names = TextNames();
  SortCultureAware(names);
  return names;
}

std::map<std::string, std::string> LanguageOptions::GetTextDictionary() const {
  std::map<std::string, std::string> map;
  for (const auto& [name, member] : Members()) map[name] = this->*member;
  return map;
}

std::string ReplaceLineBreaks(std::string_view str) {
  std::string out;
  out.reserve(str.size());
  for (size_t i = 0; i < str.size();) {
    // compare stops at the end of the string, so a trailing "%" or "%n" is copied as it stands.
    // "a%n%b" shrinks from 5 characters to 3.
    if (str.compare(i, 3, "%n%") == 0) {
      out += '\n';
      i += 3;
    } else {
      out += str[i++];
    }
  }
  return out;
}

void LocalizedText::OnEnable() {
  text = node().GetComponent<Text>();
  Refresh();
}

void LocalizedText::Refresh() {
  if (!Game::HasCurrent()) return;  // a label outside a running game has no language to show
  const LanguageOptions* language = Config().selectedLanguage;
  // A label added in code gets its text's name just after it is enabled.
  if (!language || textName.empty()) return;
  const std::string* value = language->FindText(textName);
  if (!value) {
    // An unknown name leaves the label's text and font as they were.
    WriteLog("LocalizedText: no text named \"" + textName + "\" in " + language->languageName + " (" +
             node().Path() + ")");
    return;
  }
  if (text) text->font = language->font;
  std::string shown = ReplaceLineBreaks(*value);
  if (uppercase) shown = ToUpperCase(shown);
  SetText(shown);
}

void LocalizedText::SetText(const std::string& str) {
  if (!text) return;
  std::string shown = ReplaceLineBreaks(str);
  if (uppercase) shown = ToUpperCase(shown);
  text->text = std::move(shown);
}

}  // namespace brawlnova
