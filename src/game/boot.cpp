/*
 * Plugs the game into the framework: BootGame hands Game::Boot a GameSetup whose callbacks create
 * the configuration, register the template classes, read the game's part of the asset and start
 * the bridge and the services. LoadConfig reads the same asset without a running game, so it
 * registers the templates and loads both parts itself.
 */
#include "game/boot.h"

#include "bridge/bridge.h"
#include "bridge/global_info.h"
#include "framework/config_loader.h"
#include "framework/screens/screen_registry.h"
#include "game/config_loader.h"
#include "modes/league_file.h"
#include "modes/league_mode.h"
#include "screens/screens_registry.h"
#include "shops/upgrade_shop_screen.h"
#include "services/services_start.h"
#include "ui/ui_registry.h"

namespace brawlnova {

void RegisterGameTemplates(TemplateRegistry& registry) {
  static TemplateRegistry* done = nullptr;
  // Remembers just the last registry filled: a second call with it does nothing, while a different
  // registry is filled and takes its place.
  if (done == &registry) return;
  RegisterGameUiComponents(registry);
  RegisterMainMenuScreens(registry);
  RegisterMenuAndSelectionScreens(registry);
  RegisterFightFlowScreens(registry);
  RegisterShopScreens(registry);
  done = &registry;
}

bool LoadConfig(const AssetFiles& files, GlobalInfo& config, std::string& error) {
  RegisterGameTemplates(GameTemplateRegistry());
  // The cast selects the framework's overload; without it this function would call itself. The &&
  // keeps the framework's error message when that part fails.
  return LoadConfig(files, static_cast<FrameworkConfig&>(config), error) && LoadGameConfig(files, config, error);
}

GameSetup BrawlnovaSetup() {
  GameSetup setup;
  setup.makeConfig = [] { return std::make_unique<GlobalInfo>(); };
  setup.registerTemplates = RegisterGameTemplates;
  setup.loadConfig = [](const AssetFiles& files, FrameworkConfig& config, std::string& error) {
    // The cast relies on makeConfig having created a GlobalInfo.
    return LoadGameConfig(files, static_cast<GlobalInfo&>(config), error);
  };
  setup.start = StartBridge;
  setup.startServices = StartServices;
  // The league file is the one file kept in the data folder with the stored state.
  setup.storedFiles.push_back({std::filesystem::path(LeagueMode().progressFileName).filename().string(),
                               [](std::string_view bytes) {
                                 LeagueMode::LeagueModeProgress progress;
                                 std::string error;
                                 return league_file::Decode(bytes, progress, error);
                               }});
  return setup;
}

std::unique_ptr<Game> BootGame(const GameOptions& options, std::string& error) {
  return Game::Boot(options, BrawlnovaSetup(), error);
}

}  // namespace brawlnova
