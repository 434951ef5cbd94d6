#pragma once

namespace brawlnova {

// The mode every mode-dependent branch of the game reads (FightHub::gameMode()).
enum class GameMode {
  None = 0,
  StoryMode = 1,
  VersusMode = 2,
  TrainingRoom = 3,
  NetworkGame = 4,
  LeagueMode = 5,
  ChampionshipMode = 6,
};

}  // namespace brawlnova
