#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <functional>

#include "framework/framework_config.h"
#include "framework/game_hooks.h"
#include "framework/hub_state.h"
#include "framework/screen_hub.h"
#include "platform/ads/ad_network.h"
#include "platform/asset_files.h"
#include "platform/data_folder.h"
#include "platform/display.h"
#include "platform/game_service/game_service_client.h"
#include "platform/engine/engine.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/storage.h"

namespace brawlnova {

struct GameOptions {
  std::optional<std::filesystem::path> dataFolder;    // --data-dir
  std::optional<std::filesystem::path> configFolder;  // --config; the embedded asset when absent
  std::optional<std::uint64_t> seed;                  // --seed
  std::optional<float> fps;                           // --fps
  bool captureLog = false;                            // keep log lines in memory (tests)
  bool echoLog = false;                               // copy log lines to stderr
  // False for a game without screens: no screen templates read or shown, the
  // rules, the fight and the stored state only (unit tests of the game's rules).
  bool screens = true;
  std::optional<double> adsFill;                      // --ads-fill: the advert network's fill rate
  std::optional<int> displayCutout;                   // --display-cutout: pixels the screen lacks
  bool consentScene = false;                          // start at the privacy consent, as the program does
  bool steppedAdverts = false;                        // the advert network raises events only when a test says
  // The advert network raises its due events inside the frame instead of on its
  // own thread (the same events in the same order); builds without threads always do.
  bool inlineAdverts = !BRAWLNOVA_ADVERT_THREAD;
  // The system's locale for messages ("es_ES.UTF-8"): the language until the player
  // has chosen one. Empty: the asset's default language.
  std::string systemLocale;
};

class AssetFiles;
class Game;
class TemplateRegistry;

// What a game built on the framework registers at boot: its configuration (the
// framework's plus its own data), its template classes, its part of the asset
// and its start once the hub is up.
struct GameSetup {
  std::function<std::unique_ptr<FrameworkConfig>()> makeConfig;
  std::function<void(TemplateRegistry&)> registerTemplates;  // at every boot; adds its classes once
  std::function<bool(const AssetFiles& files, FrameworkConfig& config, std::string& error)> loadConfig;
  std::function<void(Game& game)> start;
  // The platform services, after the start: advert and sign-in managers, and the
  // first scene when it is not the main one.
  std::function<void(Game& game, const GameOptions& options)> startServices;
  // The files the game keeps in the data folder through the stored state.
  std::vector<StoredFileKind> storedFiles;
};

// Everything that lives for one run: platform services, the configuration and
// the hub's fields. Only one exists at a time; FightHub reaches it as Current().
class Game {
 public:
  static constexpr const char* kLogFileName = "brawlnova.log";

  // Loads and validates the asset and opens the stored state; null with a
  // message naming the bad file and value when the game cannot start.
  static std::unique_ptr<Game> Boot(const GameOptions& options, const GameSetup& setup, std::string& error);
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  static Game& Current();
  static bool HasCurrent();

  // Ends a frame: commits everything stored during it in one transaction, and
  // tells the player when saving has started to fail.
  void EndFrame();

  std::filesystem::path dataFolder;
  std::unique_ptr<DataFolderLock> folderLock;  // held for the whole run, released last
  Log log;
  Random random;
  std::unique_ptr<Storage> storage;
  std::unique_ptr<FrameworkConfig> config;
  HubState hub;
  GameHooks hooks;
  // The scene, clocks and frame loop; engine.RunFrame(seconds) runs one frame and
  // ends it with EndFrame().
  // The platform's service stand-ins; they outlive the scene, whose managers use them.
  std::unique_ptr<AdNetwork> adNetwork;
  std::unique_ptr<GameServiceClient> gameService;
  DisplayFacts display;
  std::string systemLanguage;  // the language part of the system locale ("es"), or ""
  Engine engine{&log};
  ScreenHub screens;

 private:
  Game() = default;
  void StartHub();
};

}  // namespace brawlnova
