/*
 * Turns the language index and the files it lists into filled tables, in index order. Each entry
 * starts as a default-built LanguageOptions that already holds the English texts, and the file's
 * texts then overwrite fields through FindText. Names, locale codes and the number of defaults are
 * gathered across the whole loop, so clashes between languages are caught as well as mistakes
 * within one file.
 */
#include "framework/languages/language_loader.h"

#include <nlohmann/json.hpp>
#include <set>

#include "platform/asset_files.h"
#include "platform/config_reader.h"
#include "platform/system_locale.h"

namespace brawlnova {

namespace {
nlohmann::json OpenJson(const AssetFiles& files, const std::string& name) {
  const std::string* text = files.Find(name);
  if (!text) throw ConfigError(name + ": missing from the configuration asset");
  return ParseConfigFile(name, *text);
}
}  // namespace

std::vector<LanguageOptions> ReadLanguages(const AssetFiles& files, const GameGUI& gui) {
  const std::string indexName = "languages/languages.json";
  const nlohmann::json index = OpenJson(files, indexName);
  const ConfigNode root(index, indexName);
  std::vector<LanguageOptions> languages;
  std::set<std::string> names, locales;
  int defaults = 0;
  const std::vector<ConfigNode> entries = root.Items("languages");
  if (entries.empty()) root["languages"].Fail("expected at least one language");
  for (const ConfigNode& entry : entries) {
    const std::string fileName = "languages/" + entry["file"].AsString();
    const nlohmann::json json = OpenJson(files, fileName);
    const ConfigNode file(json, fileName);
    LanguageOptions language;
    language.languageName = file["languageName"].AsString();
    if (language.languageName.empty()) file["languageName"].Fail("expected the language's own name");
    if (!names.insert(language.languageName).second) file["languageName"].Fail("another language has this name");
    if (file.Has("font")) {
      language.font = gui.FindFont(file["font"].AsString());
      if (!language.font) file["font"].Fail("no font \"" + file["font"].AsString() + "\" in templates/gui.json");
    }
    const ConfigNode texts = file["texts"];
    if (!texts.json().is_object()) texts.Fail("expected an object of text names and texts");
    for (const auto& [name, value] : texts.json().items()) {
      std::string* field = language.FindText(name);
      // languageName is itself a text field, so FindText would accept it; it is refused here
      // because its value was already read and checked for uniqueness above.
      if (!field || name == "languageName") texts[name].Fail("no text named \"" + name + "\"");
      *field = texts[name].AsString();
    }
    if (file.Has("itemNames")) {
      const ConfigNode items = file["itemNames"];
      if (!items.json().is_object()) items.Fail("expected an object of item names and their names here");
      for (const auto& [name, value] : items.json().items()) language.itemNames[name] = items[name].AsString();
    }
    language.defaultSelection = entry.Bool("defaultSelection", false);
    if (entry.Has("locales")) {
      for (const std::string& locale : entry["locales"].AsStrings()) {
        const std::string code = LocaleLanguage(locale);
        if (code.empty()) entry["locales"].Fail("\"" + locale + "\" names no language");
        // The set holds reduced codes from every entry so far, so a code repeated within one
        // language is refused just like one shared by two.
        if (!locales.insert(code).second) entry["locales"].Fail("another language answers \"" + code + "\"");
        language.locales.push_back(code);
      }
    }
    defaults += language.defaultSelection ? 1 : 0;
    languages.push_back(std::move(language));
  }
  // Exactly one, because the last fallback of FightHub::SetLanguage takes the first default it
  // finds and would select nothing if there were none.
  if (defaults != 1) root["languages"].Fail("expected exactly one language with \"defaultSelection\": true");
  return languages;
}

}  // namespace brawlnova
