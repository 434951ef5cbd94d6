#pragma once
#include <string>
#include <vector>

namespace brawlnova {

enum class AIDifficultyLevel { VeryEasy = 0, Easy = 1, Normal = 2, Hard = 3, VeryHard = 4, Impossible = 5 };

const char* ToString(AIDifficultyLevel level);
// Parses a level name ("Hard"); false when it names none.
bool ParseAIDifficultyLevel(const std::string& name, AIDifficultyLevel& level);

// One configured skill record of the computer opponent.
struct AIDifficultySettings {
  AIDifficultyLevel difficultyLevel = AIDifficultyLevel::Normal;
  float reactionSeconds = 0.4f;     // delay before the computer answers what it sees
  float attackChance = 0.5f;        // chance to attack when in reach and free to act
  float blockChance = 0.3f;         // chance to block an attack it has seen coming
  float specialMoveChance = 0.2f;   // chance to use a special combo when the gauge allows
  float punishChance = 0.3f;        // chance to strike back at an attack it sees recovering
  float mixChance = 0.5f;           // chance to change move rather than repeat the last one
};

// The framework's computer-opponent options, with the game's two added fields.
struct AIOptions {
  std::vector<AIDifficultySettings> difficultySettings;
  const AIDifficultySettings* selectedDifficulty = nullptr;
  AIDifficultyLevel selectedDifficultyLevel = AIDifficultyLevel::Normal;
  const AIDifficultySettings* versusModeAIDifficulty = nullptr;
  std::vector<const AIDifficultySettings*> championshipAIDifficulties;

  // The championship's records for its three rounds: Easy, Normal, Hard.
  void Init();
};

}  // namespace brawlnova
