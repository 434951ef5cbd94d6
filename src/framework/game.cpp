/*
 * Brings a run up, commits its frames and takes it down. Boot goes from the configuration to the
 * data folder, its lock and the storage, and only then makes the game current and starts the hub,
 * the game's own part, the fight scene and the screens or clocks. A step that fails earlier
 * returns null, and the destructor then cleans up a game that was never current.
 */
#include "framework/game.h"

#include "framework/config_loader.h"
#include "framework/fight_hub.h"
#include "framework/screen_hub.h"
#include "framework/stock/battle_gui.h"
#include "framework/screens/screen_registry.h"
#include "platform/data_folder.h"
#include "platform/system_locale.h"
#include "framework/screens/save_failure_notice.h"

namespace brawlnova {

namespace {
// Doesn't own the game: the caller of Boot does, and the destructor resets this.
Game* current = nullptr;
}

std::unique_ptr<Game> Game::Boot(const GameOptions& options, const GameSetup& setup, std::string& error) {
  if (current) {
    error = "a game is already running";
    return nullptr;
  }
  std::unique_ptr<Game> game(new Game());
  game->log.SetCapture(options.captureLog);
  game->log.SetEcho(options.echoLog);
  if (options.seed) game->random.Seed(*options.seed);
  game->systemLanguage = LocaleLanguage(options.systemLocale);

  AssetFiles files;
  if (options.configFolder) {
    auto loaded = AssetFiles::FromFolder(*options.configFolder, error);
    if (!loaded) return nullptr;
    files = std::move(*loaded);
  } else {
    files = AssetFiles::Embedded();
  }
  if (options.screens && setup.registerTemplates) setup.registerTemplates(GameTemplateRegistry());
  game->config = setup.makeConfig ? setup.makeConfig() : std::make_unique<FrameworkConfig>();
  if (!LoadConfig(files, *game->config, error, options.screens)) return nullptr;
  if (setup.loadConfig && !setup.loadConfig(files, *game->config, error)) return nullptr;
  game->config->assetHash = files.Hash();
  // Applied after both loaders, so the option overrides the asset's rate.
  if (options.fps) game->config->fps = *options.fps;

  game->dataFolder = ResolveDataFolder(options.dataFolder);
  // A folder that cannot be made (a read-only file system) is played without saving.
  std::error_code folderError;
  // The error_code overload reports failure instead of throwing; the error is kept for the reason
  // built below.
  std::filesystem::create_directories(game->dataFolder, folderError);
  // A second copy on the same folder (or database) would overwrite the first
  // one's saves: refuse before touching anything in it.
  game->folderLock = DataFolderLock::Acquire(game->dataFolder, error, game->dataFolder / Storage::kFileName);
  // Null means refusal. A lock object that exists but isn't held lets the game go on, with the
  // reason passed to the storage.
  if (!game->folderLock) return nullptr;
  game->log.OpenFile(game->dataFolder / kLogFileName);
  if (!game->folderLock->note().empty()) game->log.Write(game->folderLock->note());
  const std::string cannotSave =
      game->folderLock->held() ? ""
      : folderError ? "cannot create the data folder " + game->dataFolder.string() + ": " + folderError.message()
                    : game->folderLock->why();
  game->storage = Storage::Open(game->dataFolder, game->log, game->config->startingCoins, setup.storedFiles, cannotSave);
  if (!game->storage) {
    error = "cannot open the stored state in " + game->dataFolder.string();
    return nullptr;
  }
  // Must precede the start callbacks, because FightHub's functions reach the game through
  // Current().
  current = game.get();
  game->StartHub();
  if (setup.start) setup.start(*game);
  if (setup.startServices) setup.startServices(*game, options);
  InstallFightScene(*game);
  if (options.screens) {
    StartScreens(*game);
  } else {
    StartClocks(*game);
  }
  return game;
}

Game::~Game() {
  if (current == this) engine.Shutdown();  // components are told while the game still exists
  // Storage is still null when Boot failed before opening it.
  if (storage) storage->Commit();
  // Cleared last, so code run by the shutdown or the commit can still call Current().
  if (current == this) current = nullptr;
}

// Dereferences without a check; callers that may run outside a game ask HasCurrent() first.
Game& Game::Current() { return *current; }
bool Game::HasCurrent() { return current != nullptr; }

void Game::EndFrame() {
  storage->Commit();
  // The player hears of a failing save once, on whatever screen is up, until saving works again.
  Canvas* canvas = screens.canvas ? screens.canvas->GetComponent<Canvas>() : nullptr;
  // The canvas is tested first, so the notice isn't taken while there is nothing to show it on.
  if (canvas && storage->TakeSaveFailureNotice()) {
    SaveFailureNotice::Show(engine.persistentRoot(), *canvas, config->selectedLanguage);
  }
}

// Only the win total is carried over from the stored settings here; the other hub fields begin at
// HubState's defaults.
void Game::StartHub() { hub.totalWinsEver = storage->prefs().GetInt(FightHub::kTotalWinsKey); }

}  // namespace brawlnova
