#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "lab/lab.h"

namespace brawlnova::lab {

// The first story fight: the fighter the selection offers first against the
// first battle's opponent, on that battle's stages.
struct StoryFight {
  int player = 0;
  int opponent = 1;
  std::vector<int> stages;
};
StoryFight FirstStoryFight(const Lab& lab);

// The series the targets are measured on, with where each kind sits.
struct TargetSeries {
  std::vector<Matchup> matchups;
  std::vector<size_t> singles;  // one per move: that move's bot against the Normal computer at equal stats
  size_t storyEasy = 0;         // the mixed bot at level 0 in the first story fight, on Easy
  size_t storyNormal = 0;       // the same on Normal
  size_t hardVsEasy = 0;        // the Hard computer against the Easy computer
  std::vector<size_t> mixed;    // every series the mixed bot plays
};
TargetSeries TargetMatchups(Lab& lab, int fights, std::uint64_t seed);

// What the full run plays besides the targets, for the report.
struct FullOptions {
  std::vector<int> fighters;                // chosen fighters; empty: all
  std::vector<int> levels{0, 2, 4};         // the mixed bot's upgrade levels
  std::vector<GameDifficulty> difficulties{GameDifficulty::Easy, GameDifficulty::Normal, GameDifficulty::Hard};
  int fights = 200;                         // per series
  int matrixFights = 100;                   // per cell of the fighter matrix
  std::uint64_t seed = 1;
};
// The fighter matrix: the mixed bot at level 0 with each row's fighter against
// the Normal computer with each column's fighter.
std::vector<Matchup> MatrixMatchups(const std::vector<int>& fighters, int fights, std::uint64_t seed);
std::vector<Matchup> FullMatchups(Lab& lab, const FullOptions& options);

}  // namespace brawlnova::lab
