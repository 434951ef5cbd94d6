#pragma once
#include <memory>
#include <string>
#include <vector>

#include "framework/move_info.h"

namespace brawlnova {

struct PhysicsData {
  float moveForwardSpeed = 4.0f;
  float moveBackSpeed = 4.0f;
};

// One move set of a fighter: the attack moves of the coming fight, which are
// the configured ones followed by the chosen combos.
struct MoveSetData {
  std::vector<MoveInfo> configuredAttackMoves;
  std::vector<MoveInfo> attackMoves;
};

// The framework's part of a fighter: what the fight and the stock screens use.
// The game's fighter record (FighterInfo) derives from it and adds its own.
class FighterInfo {
 public:
  std::string characterName;
  std::string characterDescription;
  std::string portrait;
  std::string characterModel;
  int characterIndex = 0;  // the position in the selection list it was last offered at
  bool modelHasFighterController = true;
  int lifePoints = 1000;
  float currentLifePoints = 1000;
  int maxGaugePoints = 100;
  float currentGaugePoints = 0;
  PhysicsData physics;
  std::vector<MoveSetData> moves{MoveSetData{}};

  virtual ~FighterInfo() = default;
  // A copy of the whole record (the game's part included), for a mirror match.
  virtual std::unique_ptr<FighterInfo> Clone() const { return std::make_unique<FighterInfo>(*this); }
};

}  // namespace brawlnova
