#include <unistd.h>

#include <iostream>

#include "command_line.h"
#include "framework/fight/autoplay_fight.h"
#include "status.h"
#include "terminal/terminal_app.h"

using namespace brawlnova;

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
  if (line.autoplay && *line.autoplay != "fight") {
    std::cerr << "brawlnova: --autoplay knows only the mode fight\n";
    return 2;
  }
  if (!line.status && !line.autoplay && (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))) {
    std::cerr << "brawlnova: the game runs in a terminal; use --status for a report without one\n";
    return 1;
  }
  std::string error;
  std::unique_ptr<Game> game = Game::Boot(line.game, error);
  if (!game) {
    std::cerr << "brawlnova: cannot start: " << error << "\n";
    return 1;
  }
  if (line.autoplay) return RunFightAutoplay(*game, line.game.seed.value_or(0), std::cout);
  const std::string notice = game->storage->notice();
  if (line.status) {
    if (!notice.empty()) std::cerr << "brawlnova: " << notice << "\n";
    game->config.InitData();
    game->EndFrame();
    PrintStatus(*game, std::cout);
    return 0;
  }
  const int code = RunTerminal(*game);
  game.reset();  // stores committed before the message
  if (!notice.empty()) std::cerr << "brawlnova: " << notice << "\n";
  return code;
}
