#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "bridge/global_info.h"
#include "framework/fight_hub.h"
#include "game/boot.h"
#include "platform/system_locale.h"
#include "command_line.h"
#include "bridge/autoplay_fight.h"
#include "framework/fight/replay.h"
#include "framework/fight/sync_test.h"
#include "framework/stock/battle_gui.h"
#include "platform/replay_folder.h"
#include "screens/autoplay/screens_autoplay.h"
#include "status.h"
#include "terminal/terminal_app.h"
#ifdef BRAWLNOVA_WINDOW
#include "window/window_app.h"
#endif

using namespace brawlnova;

namespace {
// The exit status of an autoplay that played through but could not save.
constexpr int kNotSavedExit = 3;

// Removes the autoplay's scratch data folder on every way out of main.
struct ScratchFolderRemover {
  const std::optional<std::filesystem::path>& folder;
  ~ScratchFolderRemover() {
    std::error_code ignored;
    if (folder) std::filesystem::remove_all(*folder, ignored);
  }
};
}  // namespace

int main(int argc, char** argv) {
  CommandLine line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (!line.error.empty()) {
    std::cerr << "brawlnova: " << line.error << "\n" << UsageText();
    return 2;
  }
  if (line.help) {
    std::cout << UsageText();
    return 0;
  }
  const bool screensAutoplay = line.autoplay && (*line.autoplay == "league" || *line.autoplay == "championship" || *line.autoplay == "story");
  if (line.autoplay && *line.autoplay != "fight" && !screensAutoplay) {
    std::cerr << "brawlnova: --autoplay knows the modes fight, league, championship and story\n";
    return 2;
  }
  // An autoplay starts from a first run: on a fresh folder unless --data-dir names
  // one, so the player's own save is never touched and never read (its computer
  // level would change a fight's lines). The folder goes at exit unless --keep-data
  // asks to keep it.
  std::optional<std::filesystem::path> scratchFolder;
  const bool verifyReplay = line.replay && (line.verify || line.syncTest);
  // A number from 1 to 50 with no file of that name picks a kept replay, 1 the newest.
  const bool numberedReplay = line.replay && !line.replay->empty() && line.replay->size() <= 2 &&
                              line.replay->find_first_not_of("0123456789") == std::string::npos &&
                              !std::filesystem::exists(*line.replay) && std::stoi(*line.replay) >= 1 &&
                              std::stoi(*line.replay) <= ReplayFolder::kKept;
  if ((line.autoplay || (verifyReplay && !numberedReplay) || line.syncTest) && !line.game.dataFolder) {
    std::string folder = (std::filesystem::temp_directory_path() / "brawlnova-autoplay-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
      std::cerr << "brawlnova: cannot create a data folder for the autoplay\n";
      return 1;
    }
    line.game.dataFolder = folder;
    if (line.keepData) std::cerr << "brawlnova: autoplay data folder: " << folder << "\n";
    else scratchFolder = folder;
  }
  const ScratchFolderRemover remover{scratchFolder};
  if (line.window && (line.status || line.autoplay)) {
    std::cerr << "brawlnova: --window plays the game; it does not go with --status or --autoplay\n";
    return 2;
  }
  if (line.window) {
    // Checked before anything stored is opened, so a failed start changes nothing.
#ifdef BRAWLNOVA_WINDOW
    std::string reason;
    if (!WindowDisplayAvailable(reason)) {
      std::cerr << "no display: run without --window to play in the terminal\n";
      return 1;
    }
#else
    std::cerr << "brawlnova: this build has no window front end (SDL2 was missing when it was built)\n";
    return 1;
#endif
  }
  if (!line.window && !line.status && !line.autoplay && !verifyReplay &&
      (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))) {
    std::cerr << "brawlnova: the game runs in a terminal; use --status for a report without one\n";
    return 1;
  }
  // Play and the screens' autoplay start as the program does, at the privacy consent.
  line.game.consentScene = !line.status && !line.replay && (screensAutoplay || !line.autoplay);
  if (line.replay) line.game.adsFill = 0;  // watching a fight again shows no advert
  // A player is spoken to in the system's language until they choose one; the
  // autoplay and the report keep the asset's default, so their lines stay the same.
  if (!line.status && !line.autoplay && !verifyReplay) line.game.systemLocale = SystemMessagesLocale();
  std::string error;
  std::unique_ptr<Game> game = BootGame(line.game, error);
  if (!game) {
    std::cerr << "brawlnova: cannot start: " << error << "\n";
    return 1;
  }
  // Said now where nothing takes over the terminal, else once the game gives it back.
  const std::string logProblem = game->log.problem();
  const bool playing = !line.autoplay && !line.status && !verifyReplay;
  if (!logProblem.empty() && !playing) std::cerr << "brawlnova: " << logProblem << "\n";
  if (line.autoplay) {
    if (!game->storage->notice().empty()) std::cerr << "brawlnova: " << game->storage->notice() << "\n";
    const std::uint64_t seed = line.game.seed.value_or(0);
    const int code = screensAutoplay ? RunScreensAutoplay(*game, *line.autoplay, seed, std::cout)
                     : line.syncTest ? RunFightSyncTest(*game, seed, std::cout)
                                     : RunFightAutoplay(*game, seed, std::cout);
    // A run whose progress did not reach the disk says so and fails, whatever it printed.
    game->storage->Commit();
    const bool saved = game->storage->writable() && !game->storage->failing();
    const std::string failure = game->storage->failure();
    game.reset();  // stores committed and the folder released before it is removed
    if (saved) return code;
    std::cerr << "brawlnova: progress of this run was not saved" << (failure.empty() ? "" : ": " + failure) << "\n";
    return code == 0 ? kNotSavedExit : code;
  }
  if (line.replay) {
    // A replay file is outside input: any fault in it is one line and exit 1.
    Replay replay;
    std::string reason;
    if (numberedReplay) {
      const int newest = std::stoi(*line.replay);
      if (!FindSavedReplay(game->dataFolder, newest, game->log, *line.replay, replay)) {
        std::cerr << "brawlnova: the data folder " << game->dataFolder.string() << " keeps no replay number " << newest
                  << " (1 is the newest)\n";
        return 1;
      }
    } else if (!LoadReplayFile(*line.replay, replay, reason)) {
      std::cerr << "brawlnova: cannot play the replay " << reason << "\n";
      return 1;
    }
    if (line.syncTest) {
      const SyncReport report = SyncTestReplay(replay, *game->config);
      (report.ok ? std::cout : std::cerr) << "brawlnova: " << *line.replay << ": sync test: " << report.message << "\n";
      return report.ok ? 0 : 1;
    }
    if (verifyReplay) {
      const ReplayVerdict verdict = VerifyReplay(replay, *game->config);
      (verdict.ok ? std::cout : std::cerr) << "brawlnova: " << *line.replay << ": " << verdict.message << "\n";
      return verdict.ok ? 0 : 1;
    }
    if (!StartReplayViewer(replay, [] { FightHub::Quit(); }, reason)) {
      std::cerr << "brawlnova: " << *line.replay << ": " << reason << "\n";
      return 1;
    }
  }
  const std::string notice = game->storage->notice();
  if (line.status) {
    if (!notice.empty()) std::cerr << "brawlnova: " << notice << "\n";
    FightHub::config().InitData();
    game->EndFrame();
    PrintStatus(*game, std::cout);
    return 0;
  }
  const std::filesystem::path configFolder = line.game.configFolder.value_or(std::filesystem::path());
#ifdef BRAWLNOVA_WINDOW
  WindowOptions windowOptions;
  windowOptions.mute = line.mute;
  windowOptions.configFolder = configFolder.string();
  const int code = line.window ? RunWindow(*game, windowOptions) : RunTerminal(*game, configFolder);
#else
  const int code = RunTerminal(*game, configFolder);
#endif
  game.reset();  // stores committed before the message
  if (!notice.empty()) std::cerr << "brawlnova: " << notice << "\n";
  if (!logProblem.empty()) std::cerr << "brawlnova: " << logProblem << "\n";
  return code;
}
