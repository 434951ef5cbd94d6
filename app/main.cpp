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
#include "screens/autoplay/screens_autoplay.h"
#include "status.h"
#include "terminal/terminal_app.h"
#ifdef BRAWLNOVA_WINDOW
#include "window/window_app.h"
#endif

using namespace brawlnova;

namespace {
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
  // A mode played through the screens starts from a first run: on a fresh folder
  // unless --data-dir names one, so the player's own save is never touched. The
  // folder goes at exit unless --keep-data asks to keep it.
  std::optional<std::filesystem::path> scratchFolder;
  if (screensAutoplay && !line.game.dataFolder) {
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
  if (!line.window && !line.status && !line.autoplay && (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))) {
    std::cerr << "brawlnova: the game runs in a terminal; use --status for a report without one\n";
    return 1;
  }
  // Play and the screens' autoplay start as the program does, at the privacy consent.
  line.game.consentScene = !line.status && (screensAutoplay || !line.autoplay);
  // A player is spoken to in the system's language until they choose one; the
  // autoplay and the report keep the asset's default, so their lines stay the same.
  if (!line.status && !line.autoplay) line.game.systemLocale = SystemMessagesLocale();
  std::string error;
  std::unique_ptr<Game> game = BootGame(line.game, error);
  if (!game) {
    std::cerr << "brawlnova: cannot start: " << error << "\n";
    return 1;
  }
  if (screensAutoplay) {
    const int code = RunScreensAutoplay(*game, *line.autoplay, line.game.seed.value_or(0), std::cout);
    game.reset();  // stores committed and the folder released before it is removed
    return code;
  }
  if (line.autoplay) return RunFightAutoplay(*game, line.game.seed.value_or(0), std::cout);
  const std::string notice = game->storage->notice();
  if (line.status) {
    if (!notice.empty()) std::cerr << "brawlnova: " << notice << "\n";
    FightHub::config().InitData();
    game->EndFrame();
    PrintStatus(*game, std::cout);
    return 0;
  }
#ifdef BRAWLNOVA_WINDOW
  WindowOptions windowOptions;
  windowOptions.mute = line.mute;
  if (line.game.configFolder) windowOptions.configFolder = line.game.configFolder->string();
  const int code = line.window ? RunWindow(*game, windowOptions) : RunTerminal(*game);
#else
  const int code = RunTerminal(*game);
#endif
  game.reset();  // stores committed before the message
  if (!notice.empty()) std::cerr << "brawlnova: " << notice << "\n";
  return code;
}
