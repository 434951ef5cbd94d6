/*
 * Converts computer difficulty levels to and from their names and picks the championship's three
 * skill records.
 */
#include "framework/ai_options.h"

#include "framework/fight_hub.h"

namespace brawlnova {

namespace {
// Ordered by the enum's values, as both conversions use the position as the level: "Hard" at 3 is
// AIDifficultyLevel::Hard.
constexpr const char* kLevelNames[] = {"VeryEasy", "Easy", "Normal", "Hard", "VeryHard", "Impossible"};
}

const char* ToString(AIDifficultyLevel level) {
  // As unsigned, a negative value becomes a huge index, so one comparison catches both ends of the
  // range.
  const auto index = static_cast<unsigned>(level);
  return index < std::size(kLevelNames) ? kLevelNames[index] : "Unknown";
}

bool ParseAIDifficultyLevel(const std::string& name, AIDifficultyLevel& level) {
  // The match is exact, including case; when no name fits, level is left untouched.
  for (unsigned i = 0; i < std::size(kLevelNames); ++i) {
    if (name == kLevelNames[i]) {
      level = static_cast<AIDifficultyLevel>(i);
      return true;
    }
  }
  return false;
}

void AIOptions::Init() {
  // Assignment replaces the list, so running Init at every main menu does not make it grow.
  championshipAIDifficulties = {FightHub::GetAIDifficulty(AIDifficultyLevel::Easy),
                                FightHub::GetAIDifficulty(AIDifficultyLevel::Normal),
                                FightHub::GetAIDifficulty(AIDifficultyLevel::Hard)};
}

}  // namespace brawlnova
