#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/ai_options.h"
#include "framework/fight/fight.h"
#include "platform/random.h"
#include "progression/character_info.h"

namespace brawlnova::lab {

// One move of a prepared fighter: its frame data as the configuration gives it
// and the button that plays it in a fight.
struct LabMove {
  std::string name;
  ButtonPress button = ButtonPress::Button1;
  const MoveInfo* info = nullptr;  // in the prepared fighter's attack moves
  bool special = false;            // costs gauge
};

// A fighter ready for the lab's fights: its stats applied as the game applies
// them at game begin, who controls it, and the moves it can play.
struct PreparedFighter {
  std::unique_ptr<CharacterInfo> character;
  bool isCpu = false;
  AIDifficultySettings difficulty;  // a computer's skill
  std::vector<LabMove> moves;
  std::string label;
};

// The inputs a bot gives before one step: at most a direction and a press.
struct BotInputs {
  std::array<FightInput, 2> items{};
  int count = 0;
  void Add(const FightInput& input) {
    if (count < static_cast<int>(items.size())) items[static_cast<size_t>(count++)] = input;
  }
};

// A player strategy that drives one side of a fight from its public state.
class Bot {
 public:
  virtual ~Bot() = default;
  // Before the fight's first step; `side` is 0 for player 1, 1 for player 2.
  virtual void Begin(const PreparedFighter& self, int side, std::uint64_t seed, float fps) = 0;
  // What the bot does before the next step, given the state after the last one.
  virtual void Act(const FightState& state, BotInputs& out) = 0;
};

// Walks in and plays one move, and only that, whenever it is in reach and able.
class SingleMoveBot final : public Bot {
 public:
  explicit SingleMoveBot(int move = 0) : move_(move) {}
  void SetMove(int move) { move_ = move; }
  void Begin(const PreparedFighter& self, int side, std::uint64_t seed, float fps) override;
  void Act(const FightState& state, BotInputs& out) override;

 private:
  int move_;
  const PreparedFighter* self_ = nullptr;
  int side_ = 0;
  bool walking_ = false;
};

// Plays as a decent human does: walks in, jabs and crosses up close, pokes from
// a little further, guards when an attack starts, punishes whiffs and uses its
// special combos. It sees the fight only as it was ReactionSteps() ago and
// presses at most kPressesPerSecond buttons (attacks and directions) a second.
class MixedBot final : public Bot {
 public:
  static constexpr float kReactionSeconds = 0.2f;
  static constexpr int kPressesPerSecond = 6;
  static constexpr float kThreatMargin = 0.3f;  // extra reach it fears beyond an attack's range

  void Begin(const PreparedFighter& self, int side, std::uint64_t seed, float fps) override;
  void Act(const FightState& state, BotInputs& out) override;

  int ReactionSteps() const { return reactionSteps_; }
  int PressWindowSteps() const { return windowSteps_; }

 private:
  bool CanPress() const;
  void Pressed();
  void Hold(FightDirection direction, BotInputs& out);
  int Choose(const FighterState& me, const FighterState& opponent, float gap);
  void PickSpecial();

  const PreparedFighter* self_ = nullptr;
  int side_ = 0;
  int reactionSteps_ = 12;
  int windowSteps_ = 60;
  int jab_ = -1;
  int cross_ = -1;
  float closeRange_ = 0;  // the longer reach of its jab and cross: up close within it
  int saveFor_ = -1;      // the special combo it saves its gauge for
  std::int64_t now_ = 0;      // steps seen
  std::int64_t busyUntil_ = 0;  // its own move is still playing before this step
  FightDirection held_ = FightDirection::Neutral;
  std::array<std::int64_t, kPressesPerSecond> presses_{};  // steps of the latest presses, a ring
  int pressCount_ = 0;
  std::vector<FightState> seen_;  // the latest states, a ring longer than the reaction
  Random random_{0};
};

}  // namespace brawlnova::lab
