#pragma once
#include "framework/screens/game_gui.h"

namespace brawlnova {

class AssetFiles;

// Reads templates/gui.json (the table's settings and the fonts) and every other
// templates/*.json file, each a screen template for the slot it names. Every
// template is checked against the game's screen classes as it loads (ConfigError).
// Without `screens` only gui.json is read: the fonts the languages name.
void ReadScreenTemplates(const AssetFiles& files, GameGUI& gui, bool screens = true);

}  // namespace brawlnova
