// brawlnova-save: the league progress file from the command line.
//   brawlnova-save show FILE            print the league, one line per member and match
//   brawlnova-save new --seed N FILE    draw and schedule a new league and save it as the game does
#include <unistd.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "bridge/global_info.h"
#include "framework/fight_hub.h"
#include "framework/game.h"
#include "game/boot.h"
#include "modes/league_file.h"
#include "platform/atomic_file.h"

namespace {

using namespace brawlnova;

constexpr const char* kUsage =
    "usage: brawlnova-save show FILE\n"
    "       brawlnova-save new --seed N FILE\n";

int Show(const std::string& path) {
  std::string bytes, error;
  league::LeagueModeProgress progress;
  if (!league_file::ReadFile(path, bytes, error) || !league_file::Decode(bytes, progress, error)) {
    std::cerr << path << ": not a league file: " << error << "\n";
    return 1;
  }
  std::cout << league_file::Dump(progress);
  return 0;
}

int New(std::uint64_t seed, const std::string& path) {
  // The game runs on a scratch data folder so that nothing of a real
  // installation is touched; only FILE is written.
  std::string scratch = (std::filesystem::temp_directory_path() / "brawlnova-save-XXXXXX").string();
  if (!::mkdtemp(scratch.data())) {
    std::cerr << "cannot create a scratch folder\n";
    return 1;
  }
  int status = 1;
  {
    GameOptions options;
    options.dataFolder = scratch;
    options.seed = seed;
    std::string error;
    std::unique_ptr<Game> game = BootGame(options, error);
    if (!game) {
      std::cerr << error << "\n";
    } else if (FightHub::config().characters.empty()) {
      std::cerr << "the configuration has no fighters\n";
    } else {
      FightHub::config().player1Character = FightHub::config().characters[0].get();
      LeagueMode& league = FightHub::config().leagueMode;
      if (!league.StartNewLeague(nullptr) || !league.progress) {
        std::cerr << league.refusal() << "\n";
      } else if (!WriteFileAtomically(path, league_file::Encode(*league.progress), error)) {
        std::cerr << error << "\n";
      } else {
        status = 0;
      }
    }
  }
  std::error_code ignored;
  std::filesystem::remove_all(scratch, ignored);
  return status;
}

bool ParseSeed(const std::string& text, std::uint64_t& seed) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, seed);
  return ec == std::errc() && ptr == end && !text.empty();
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << kUsage;
    return 0;
  }
  if (args.size() == 2 && args[0] == "show") return Show(args[1]);
  if (args.size() == 4 && args[0] == "new" && args[1] == "--seed") {
    std::uint64_t seed = 0;
    if (!ParseSeed(args[2], seed)) {
      std::cerr << "brawlnova-save: the seed must be a whole number, not \"" << args[2] << "\"\n";
      return 2;
    }
    return New(seed, args[3]);
  }
  std::cerr << kUsage;
  return 2;
}
