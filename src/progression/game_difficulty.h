#pragma once

namespace brawlnova {

// The player's chosen difficulty, stored as its number under "difficulty".
enum class GameDifficulty { Easy = 0, Normal = 1, Hard = 2 };

inline const char* ToString(GameDifficulty difficulty) {
  switch (difficulty) {
    case GameDifficulty::Easy: return "Easy";
    case GameDifficulty::Normal: return "Normal";
    case GameDifficulty::Hard: return "Hard";
  }
  return "Unknown";
}

}  // namespace brawlnova
