#include "framework/game.h"

#include "bridge/bridge.h"

#include "framework/config_loader.h"
#include "framework/fight_hub.h"
#include "framework/screen_hub.h"
#include "platform/data_folder.h"
#include "ui/save_failure_notice.h"

namespace brawlnova {

namespace {
Game* current = nullptr;
}

std::unique_ptr<Game> Game::Boot(const GameOptions& options, std::string& error) {
  if (current) {
    error = "a game is already running";
    return nullptr;
  }
  std::unique_ptr<Game> game(new Game());
  game->log.SetCapture(options.captureLog);
  game->log.SetEcho(options.echoLog);
  if (options.seed) game->random.Seed(*options.seed);

  AssetFiles files;
  if (options.configFolder) {
    auto loaded = AssetFiles::FromFolder(*options.configFolder, error);
    if (!loaded) return nullptr;
    files = std::move(*loaded);
  } else {
    files = AssetFiles::Embedded();
  }
  if (!LoadConfig(files, game->config, error)) return nullptr;
  if (options.fps) game->config.fps = *options.fps;

  game->dataFolder = ResolveDataFolder(options.dataFolder);
  std::error_code folderError;
  std::filesystem::create_directories(game->dataFolder, folderError);
  if (folderError) {
    error = "cannot create the data folder " + game->dataFolder.string() + ": " + folderError.message();
    return nullptr;
  }
  // A second copy on the same folder would overwrite the first one's saves:
  // refuse before touching anything in it.
  game->folderLock = DataFolderLock::Acquire(game->dataFolder, error);
  if (!game->folderLock) return nullptr;
  game->log.OpenFile(game->dataFolder / kLogFileName);
  game->storage = Storage::Open(game->dataFolder, game->log, game->config.startingCoins);
  if (!game->storage) {
    error = "cannot open the stored state in " + game->dataFolder.string();
    return nullptr;
  }
  current = game.get();
  game->StartHub();
  StartBridge(*game);
  StartScreens(*game);
  return game;
}

Game::~Game() {
  if (current == this) engine.Shutdown();  // components are told while the game still exists
  if (storage) storage->Commit();
  if (current == this) current = nullptr;
}

Game& Game::Current() { return *current; }
bool Game::HasCurrent() { return current != nullptr; }

void Game::EndFrame() {
  storage->Commit();
  // The player hears of a failing save once, on whatever screen is up, until saving works again.
  Canvas* canvas = screens.canvas ? screens.canvas->GetComponent<Canvas>() : nullptr;
  if (canvas && storage->TakeSaveFailureNotice()) SaveFailureNotice::Show(engine.persistentRoot(), *canvas);
}

void Game::StartHub() {
  hub.totalWinsEver = storage->prefs().GetInt(FightHub::kTotalWinsKey);
  config.comboShopManager.playerExperience = &config.playerExperience;
  RestoreComputerDifficulty();
}

void Game::RestoreComputerDifficulty() {
  // The record chosen in an earlier run, stored by position; before any choice,
  // the level that matches the player's difficulty (Easy when none was chosen).
  AIOptions& options = config.aiOptions;
  const PreferencesStore& prefs = storage->prefs();
  const int stored = prefs.GetInt(FightHub::kDifficultyLevelKey);
  if (prefs.HasKey(FightHub::kDifficultyLevelKey) && stored >= 0 &&
      stored < static_cast<int>(options.difficultySettings.size())) {
    options.selectedDifficulty = &options.difficultySettings[stored];
    options.selectedDifficultyLevel = options.selectedDifficulty->difficultyLevel;
    return;
  }
  AIDifficultyLevel level = AIDifficultyLevel::Easy;
  switch (config.expAndCoinConfigs.GetDifficulty()) {
    case GameDifficulty::Normal: level = AIDifficultyLevel::Normal; break;
    case GameDifficulty::Hard: level = AIDifficultyLevel::Hard; break;
    default: break;
  }
  if (const AIDifficultySettings* record = FightHub::GetAIDifficulty(level)) {
    options.selectedDifficulty = record;
    options.selectedDifficultyLevel = level;
  }
}

}  // namespace brawlnova
