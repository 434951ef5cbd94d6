#pragma once
#include <vector>

#include "framework/screens/game_gui.h"
#include "framework/languages/language_options.h"

namespace brawlnova {

class AssetFiles;

// Reads languages/languages.json (the picker order and the start-up language) and
// each language's file: its name, font and texts. A text missing from a file keeps
// its English default; an unknown text name, an unknown font or a list without
// exactly one start-up language is an error (ConfigError).
std::vector<LanguageOptions> ReadLanguages(const AssetFiles& files, const GameGUI& gui);

}  // namespace brawlnova
