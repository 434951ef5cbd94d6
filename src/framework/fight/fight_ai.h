#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "framework/ai_options.h"
#include "framework/move_info.h"
#include "platform/random.h"

namespace brawlnova {

// The direction a player holds; Guard stands still and blocks.
enum class FightDirection { Neutral, Forward, Back, Guard };
enum class FighterAction { Idle, Walking, Guarding, Attacking, HitStun, BlockStun };
enum class MovePhase { None, StartUp, Active, Recovery };

// A move a fighter can start, with the button that starts it.
struct BoundMove {
  ButtonPress button = ButtonPress::Button1;
  const MoveInfo* move = nullptr;
};

// What one player does in a step: the direction held and at most one press.
struct FighterIntent {
  FightDirection direction = FightDirection::Neutral;
  std::optional<ButtonPress> press;
};

// How a fighter looked at one step, as the computer sees it.
struct FighterPerception {
  float x = 0;
  FighterAction action = FighterAction::Idle;
  MovePhase movePhase = MovePhase::None;
  float moveRange = 0;
};

// What the computer knows when it decides: itself now, its opponent as it was
// `ReactionSteps()` steps ago.
struct ComputerView {
  std::int64_t step = 0;
  bool free = true;  // able to start a move or change stance
  float x = 0;
  float gauge = 0;
  const std::vector<BoundMove>* moves = nullptr;
  FighterPerception opponent;
};

// The computer opponent of one side. Its skill comes from a difficulty record:
// it sees the opponent reactionSeconds late, decides again every third of that
// time, and rolls attackChance, blockChance and specialMoveChance at each
// decision. It only presses the buttons of its own moves.
class ComputerOpponent {
 public:
  static constexpr float kThreatMargin = 0.3f;  // extra reach it fears beyond an attack's range
  static constexpr int kMaxReactionSteps = 240;  // how far back the fight keeps what fighters did

  ComputerOpponent(const AIDifficultySettings& settings, float fps);

  int ReactionSteps() const { return reactionSteps_; }
  int DecisionSteps() const { return decisionSteps_; }
  FighterIntent Decide(const ComputerView& view, Random& random);

 private:
  bool Roll(float chance, Random& random) const;

  AIDifficultySettings settings_;
  int reactionSteps_ = 0;
  int decisionSteps_ = 1;
  std::int64_t nextDecision_ = 0;
  FightDirection held_ = FightDirection::Neutral;
};

}  // namespace brawlnova
