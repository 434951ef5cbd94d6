#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "framework/ai_options.h"
#include "framework/move_info.h"

namespace brawlnova {

// The direction a player holds; Guard stands still and blocks.
enum class FightDirection : std::uint8_t { Neutral, Forward, Back, Guard };
enum class FighterAction : std::uint8_t { Idle, Walking, Guarding, Attacking, HitStun, BlockStun };
enum class MovePhase : std::uint8_t { None, StartUp, Active, Recovery };

// How wide a fighter's body is: two fighters' centres stay at least this far
// apart, and a move's range is measured from the attacker's body to the other's.
constexpr float kFighterBodyWidth = 0.7f;

// The fight's own random generator (splitmix64): one word of state, so a
// saved fight carries it whole, and the same numbers on every platform.
struct FightRandom {
  std::uint64_t state = 0;

  std::uint64_t Next() {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [0, n); 0 when n <= 0. Rejection keeps it unbiased.
  int Range(int n) {
    if (n <= 0) return 0;
    const std::uint64_t bound = static_cast<std::uint64_t>(n);
    const std::uint64_t limit = ~0ull - ~0ull % bound;
    std::uint64_t value;
    do value = Next();
    while (value >= limit);
    return static_cast<int>(value % bound);
  }
};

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
  float vx = 0;         // how far it moved in the step, for guessing where it went since
  float moveRange = 0;  // the reach of the move being played, from the body
  FighterAction action = FighterAction::Idle;
  MovePhase movePhase = MovePhase::None;
  bool guardable = true;  // whether the move being played can be blocked
  std::int16_t framesLeft = 0;  // steps until the move being played is over
  std::int8_t move = -1;        // which of its moves it plays, -1 when none
  bool operator==(const FighterPerception&) const = default;
};

// What the computer knows when it decides: itself now, its opponent as it was
// `ReactionSteps()` steps ago.
struct ComputerView {
  std::int64_t step = 0;
  bool free = true;  // able to start a move or change stance
  FighterAction action = FighterAction::Idle;  // its own, as it is now
  float x = 0;
  float walkSpeed = 0;  // its own forward walk per step: how fast the opponent may close in too
  // While it reels from a hit or a block: the steps left of the move that struck it, which it knows by the feel.
  int strikerFramesLeft = 0;
  float gauge = 0;
  const std::vector<BoundMove>* moves = nullptr;
  FighterPerception opponent;
  // Where the opponent stood a third of the reaction time ago: motion is followed
  // closely, while what the opponent starts is seen only after the whole reaction time.
  FighterPerception opponentPlace;
};

// What the computer remembers between steps; part of a saved fight.
struct ComputerMemory {
  std::int64_t nextDecision = 0;  // first step it may decide again
  FightDirection held = FightDirection::Neutral;
  std::int8_t lastMove = -1;  // position in its bound moves of the move it last chose
  std::int8_t counter = 0;    // after a block: 1 strikes back as soon as it is free, -1 lets it go
  std::int64_t strikerFreeAt = 0;  // the step the move that struck it ends
  std::int8_t seenMove = -1;       // the opponent's move it saw last
  std::int16_t seenLeft = 0;       // what was left of it then
  std::uint8_t repeats = 0;        // how many times in a row the opponent started that move
  bool operator==(const ComputerMemory&) const = default;
};

// The computer opponent of one side. Its skill comes from a difficulty record:
// it sees the opponent reactionSeconds late, decides again every third of that
// time, and rolls its chances at each decision: to guard an attack it sees
// coming, to punish one it sees recovering, to attack when in reach, to spend
// gauge on a special, and to change move rather than repeat the last one. It
// only presses the buttons of its own moves.
class ComputerOpponent {
 public:
  static constexpr float kThreatMargin = 0.3f;  // extra reach it fears beyond an attack's range
  static constexpr int kMaxReactionSteps = 120;
  static constexpr int kQuickMargin = 3;
  static constexpr int kPredictableRepeats = 3;  // the same move this often in a row and it expects it again
  static constexpr float kInterceptWindow = 0.15f;  // how deep inside its reach a timed strike may still meet  // frames slower than its quickest move that still count as quick  // how far back the fight keeps what fighters did

  ComputerOpponent(const AIDifficultySettings& settings, float fps);

  int ReactionSteps() const { return reactionSteps_; }
  int DecisionSteps() const { return decisionSteps_; }
  int PlaceSteps() const { return 0; }
  const AIDifficultySettings& Settings() const { return settings_; }
  FighterIntent Decide(const ComputerView& view, ComputerMemory& memory, FightRandom& random) const;

 private:
  bool Roll(float chance, FightRandom& random) const;
  int Interception(const ComputerView& view) const;

  AIDifficultySettings settings_;
  int reactionSteps_ = 0;
  int decisionSteps_ = 1;
};

}  // namespace brawlnova
