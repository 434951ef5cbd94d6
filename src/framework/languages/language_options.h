#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/node.h"
#include "platform/ui/widgets.h"
#include "framework/languages/language_texts.inc"

namespace brawlnova {

// One language's table of texts and its font. Each text is a string field; the
// fields are also reachable by name, the name a label or screen uses.
class LanguageOptions {
 public:
#define BRAWLNOVA_DECLARE_TEXT(name, english) std::string name = english;
  // languageName is the first of the texts.
  BRAWLNOVA_LANGUAGE_TEXTS(BRAWLNOVA_DECLARE_TEXT)
#undef BRAWLNOVA_DECLARE_TEXT
  const Font* font = nullptr;
  bool defaultSelection = false;
  // The languages of system locales this table answers ("es" for "es_ES.UTF-8").
  std::vector<std::string> locales;
  // This language's names for items the asset names in English (clothes).
  std::map<std::string, std::string> itemNames;

  // The language's name for an item, else the asset's own name.
  const std::string& ItemName(const std::string& assetName) const;

  // The current value of the text field named `textName` (exact, case-sensitive);
  // nullptr when the table has no such field.
  const std::string* FindText(std::string_view textName) const;
  std::string* FindText(std::string_view textName);
  // The value of the named text; the empty string for an unknown name.
  std::string GetLocalizedText(std::string_view textName) const;
  // The names of every text field, sorted by the culture-aware comparison.
  std::vector<std::string> GetAllTexts() const;
  // Every text field's name to its value.
  std::map<std::string, std::string> GetTextDictionary() const;
  LanguageOptions Clone() const { return *this; }

  // The text field names in declaration order.
  static const std::vector<std::string>& TextNames();
};

// The selected language's name for an item the asset names, else the asset's name.
std::string SelectedItemName(const std::string& assetName);

// Shows one entry of the selected language's table on the label of its node.
class LocalizedText : public Component {
 public:
  Text* text = nullptr;
  std::string textName;
  bool uppercase = false;

  void OnEnable() override;
  // Fills the label again from the selected language.
  void Refresh();
  // Writes the string with "%n%" as line breaks and, if uppercase, in capitals.
  void SetText(const std::string& str);
};

// "%n%" replaced by a line feed, the game's line-break convention.
std::string ReplaceLineBreaks(std::string_view str);

}  // namespace brawlnova
