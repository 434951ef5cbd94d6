#pragma once
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "bridge/global_info.h"
#include "framework/fight_hub.h"
#include "framework/game.h"
#include "game/boot.h"
#include "progression/character_info.h"

namespace brawlnova {

// A fresh, empty data folder for one benchmark, removed with everything in it.
// Declare it before the Game that uses it, so the game closes first.
struct BenchFolder {
  std::filesystem::path path;
  explicit BenchFolder(const std::string& name)
      : path(std::filesystem::temp_directory_path() /
             ("brawlnova-bench-" + std::to_string(::getpid()) + "-" + name)) {
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~BenchFolder() { std::filesystem::remove_all(path); }
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;
};

// Boots the default asset on the folder (with the other options given); on
// failure marks the benchmark skipped and returns null.
inline std::unique_ptr<Game> BootBenchGame(const std::filesystem::path& folder, benchmark::State& state,
                                           std::optional<std::uint64_t> seed = std::nullopt,
                                           GameOptions options = {}) {
  options.dataFolder = folder;
  options.seed = seed;
  std::string error;
  auto game = BootGame(options, error);
  if (!game) state.SkipWithError(error.c_str());
  return game;
}

// Readies versus fights between two computer players that start without a loading screen.
inline void ReadyComputerFights() {
  FightHub::config().InitData();
  FightHub::config().gameGUI.loadingBattleScreen = nullptr;
  FightHub::gameMode() = GameMode::VersusMode;
}

// Starts such a fight: the first two fighters on the first stage.
inline void StartComputerFight() {
  FightHub::config().player1Character = FightHub::config().characters[0].get();
  FightHub::config().player2Character = FightHub::config().characters[1].get();
  FightHub::SetCPU(1, true);
  FightHub::SetCPU(2, true);
  FightHub::SetStage(&FightHub::config().stages[0]);
  FightHub::StartGame(0);
}

}  // namespace brawlnova
