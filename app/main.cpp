#include <iostream>

#include "command_line.h"
#include "status.h"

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
  std::string error;
  std::unique_ptr<Game> game = Game::Boot(line.game, error);
  if (!game) {
    std::cerr << "brawlnova: cannot start: " << error << "\n";
    return 1;
  }
  if (!game->storage->notice().empty()) std::cerr << "brawlnova: " << game->storage->notice() << "\n";
  game->config.InitData();
  game->EndFrame();
  PrintStatus(*game, std::cout);
  return 0;
}
