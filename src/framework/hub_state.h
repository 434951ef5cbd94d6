#pragma once
#include <string>

#include "framework/game_mode.h"

namespace brawlnova {

// The hub's process-wide fields, owned by the running Game and reached through
// FightHub's accessors.
struct HubState {
  GameMode gameMode = GameMode::None;
  int totalWinsEver = 0;
  bool player1WonLastBattle = false;
  int player1RoundsWonLastBattle = 0;  // rounds player 1 won in the last fight
  int lastStageIndex = 0;
  bool alreadyGetCoin = false;
  bool lockedShopScreen = false;
  int wonPlayer = 0;
  int p1CharacterIndex = 0;
  int p2CharacterIndex = 0;
  bool cpuPlayer1 = false;
  bool cpuPlayer2 = true;
  std::string lastReplayFile;  // the replay of the last fight, empty when none was saved
};

}  // namespace brawlnova
