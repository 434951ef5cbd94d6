// The web build's headless autoplay, run under node: the same modes, options and
// lines as `brawlnova --autoplay`, so that the two builds can be compared.
#include <stdlib.h>

#include <filesystem>
#include <iostream>

#include "bridge/autoplay_fight.h"
#include "command_line.h"
#include "game/boot.h"
#include "screens/autoplay/screens_autoplay.h"

using namespace brawlnova;

// Returns 2 for a command line it cannot run, 1 when the data folder or the game cannot be set up,
// and otherwise the autoplay's own code; main adds 3 for an exception.
int RunMain(int argc, char** argv) {
  CommandLine line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (!line.error.empty()) {
    std::cerr << "brawlnova: " << line.error << "\n";
    return 2;
  }
  if (!line.autoplay) {
    std::cerr << "brawlnova: this build plays in the browser; under node it runs --autoplay MODE only\n";
    return 2;
  }
  const std::string mode = *line.autoplay;
  const bool screens = mode == "league" || mode == "championship" || mode == "story";
  if (mode != "fight" && !screens) {
    std::cerr << "brawlnova: --autoplay knows the modes fight, league, championship and story\n";
    return 2;
  }
  std::optional<std::filesystem::path> scratch;
  if (screens && !line.game.dataFolder) {
    std::string folder = (std::filesystem::temp_directory_path() / "brawlnova-autoplay-XXXXXX").string();
    // mkdtemp replaces the X's in the string's own buffer, so afterwards folder holds the real
    // path.
    if (!mkdtemp(folder.data())) {
      std::cerr << "brawlnova: cannot create a data folder for the autoplay\n";
      return 1;
    }
    line.game.dataFolder = folder;
    // Marks a folder made here for removal; one given on the command line skips this block and is
    // left alone.
    if (!line.keepData) scratch = folder;
  }
  line.game.consentScene = screens;
  int code = 1;
  {
    std::string error;
    // The game lives in this inner block so that it is destroyed before the folder it runs on is
    // removed.
    std::unique_ptr<Game> game = BootGame(line.game, error);
    if (!game) {
      std::cerr << "brawlnova: cannot start: " << error << "\n";
    } else if (screens) {
      code = RunScreensAutoplay(*game, mode, line.game.seed.value_or(0), std::cout);
    } else {
      code = RunFightAutoplay(*game, line.game.seed.value_or(0), std::cout);
    }
  }
  std::cout.flush();
  std::error_code ignored;
  // Taking an error code keeps a failed removal from throwing and turning the run's result into
  // main's 3.
  if (scratch) std::filesystem::remove_all(*scratch, ignored);
  return code;
}

int main(int argc, char** argv) {
  try {
    return RunMain(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "brawlnova: " << e.what() << "\n";
    return 3;
  }
}
