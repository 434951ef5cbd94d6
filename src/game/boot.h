#pragma once
#include <memory>
#include <string>

#include "framework/game.h"

namespace brawlnova {

class AssetFiles;
class GlobalInfo;
class TemplateRegistry;

// Adds the game's component types and screen classes to a registry, once.
void RegisterGameTemplates(TemplateRegistry& registry);

// Reads the whole asset into a game configuration, the framework's part first:
// what a boot loads, for code that needs the configuration without a running game.
bool LoadConfig(const AssetFiles& files, GlobalInfo& config, std::string& error);

// What the game registers on the framework: its configuration, template classes,
// its part of the asset and its start.
GameSetup BrawlnovaSetup();

// Boots the whole game; null with a message naming the bad file and value when
// it cannot start.
std::unique_ptr<Game> BootGame(const GameOptions& options, std::string& error);

}  // namespace brawlnova
