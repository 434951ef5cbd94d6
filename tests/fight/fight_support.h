/*
 * Builds the fighters, setups and fights that the tests share and steps a Fight into a wanted
 * situation. A test usually goes from MakeFighter through HumanSetup to MakeFight, with an
 * EventLog if it checks events, then calls StepUntilFighting and perhaps CloseTo before its own
 * inputs. Setups hold plain pointers, so fighters must outlive the fight, and so must the log its
 * hooks write to. An ASSERT in a helper leaves that helper and not the calling test.
 */
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "framework/fight/fight.h"
#include "progression/character_info.h"

namespace brawlnova::testing {

// gaugeGain is what a clean hit earns the attacker; gaugeUsage is the price of starting the move,
// with 0 for a free one.
inline MoveInfo MakeMove(const std::string& name, int damage, int startUp, int active, int recovery, float range,
                         int hitStun, float gaugeGain, int gaugeUsage = 0,
                         ButtonPress button = ButtonPress::Button1) {
  MoveInfo move;
  move.moveName = name;
  move.damage = damage;
  move.startUpFrames = startUp;
  move.activeFrames = active;
  move.recoveryFrames = recovery;
  move.range = range;
  move.hitStunFrames = hitStun;
  move.gaugeGain = gaugeGain;
  move.gaugeUsage = gaugeUsage;
  move.buttonExecution = {button};
  return move;
}

// Jab, Cross and Sweep on the default button, as the asset's moves are.
inline std::vector<MoveInfo> BasicMoves() {
  return {MakeMove("Jab", 40, 5, 3, 8, 1.1f, 12, 4), MakeMove("Cross", 60, 8, 3, 12, 1.2f, 15, 6),
          MakeMove("Sweep", 70, 10, 6, 20, 1.8f, 18, 8)};
}

// Starts with full life and an empty gauge, and walks equally fast both ways. Tests that need
// different speeds change the physics afterwards.
inline std::unique_ptr<CharacterInfo> MakeFighter(const std::string& name, int life = 1000, float speed = 4,
                                                  int gauge = 100,
                                                  std::vector<MoveInfo> moves = BasicMoves()) {
  auto c = std::make_unique<CharacterInfo>();
  c->characterName = name;
  c->lifePoints = life;
  c->currentLifePoints = static_cast<float>(life);
  c->maxGaugePoints = gauge;
  c->currentGaugePoints = 0;
  c->physics.moveForwardSpeed = speed;
  c->physics.moveBackSpeed = speed;
  // Both lists get the same moves, so the configured list and the one in use agree from the start.
  c->moves[0].configuredAttackMoves = moves;
  c->moves[0].attackMoves = moves;
  return c;
}

// Everything the fight raised, with the step it was raised at.
struct EventLog {
  struct Entry {
    std::string what;
    std::int64_t step;
  };
  std::vector<Entry> entries;
  // Not owned. It has to be set after the fight is created, and must not be used through Now()
  // once that fight is gone.
  const Fight* fight = nullptr;

  std::int64_t Now() const { return fight ? fight->State().step : -1; }
  // A draw passes null for both sides, which is logged as "round none none".
  static std::string Name(const FighterInfo* c) { return c ? c->characterName : "none"; }

  // The handlers capture this log by address, so it must stay in place while the fight can still
  // raise events.
  FightEvents Hooks() {
    FightEvents events;
    events.onGameBegin = [this](FighterInfo& a, FighterInfo& b, const StageOptions*) {
      entries.push_back({"begin " + a.characterName + " " + b.characterName, Now()});
    };
    events.onRoundEnd = [this](FighterInfo* winner, FighterInfo* loser) {
      entries.push_back({"round " + Name(winner) + " " + Name(loser), Now()});
    };
    events.onMoveStart = [this](int player, const MoveInfo& move) {
      entries.push_back({"move " + std::to_string(player) + " " + move.moveName, Now()});
    };
    events.onGameEnd = [this](FighterInfo* winner, FighterInfo* loser) {
      entries.push_back({"end " + Name(winner) + " " + Name(loser), Now()});
    };
    return events;
  }
  std::vector<std::string> What() const {
    std::vector<std::string> names;
    for (const Entry& e : entries) names.push_back(e.what);
    return names;
  }
  // Matches from the start of the text: "move" counts both players' moves and "move 1" those of
  // player 1.
  int Count(const std::string& prefix) const {
    int n = 0;
    for (const Entry& e : entries) n += e.what.rfind(prefix, 0) == 0;
    return n;
  }
};

// Two human-controlled fighters on a 12-unit stage at 60 steps per second.
inline FightSetup HumanSetup(CharacterInfo& a, CharacterInfo& b, float roundTime = 60, int roundsToWin = 2) {
  FightSetup setup;
  setup.players[0].character = &a;
  setup.players[1].character = &b;
  setup.roundTime = roundTime;
  setup.roundsToWin = roundsToWin;
  setup.seed = 1;
  return setup;
}

// A refused setup is reported but still returns null. Setting log->fight after Create loses
// nothing, because no event is raised before the first step.
inline std::unique_ptr<Fight> MakeFight(const FightSetup& setup, EventLog* log = nullptr) {
  std::string error;
  auto fight = Fight::Create(setup, log ? log->Hooks() : FightEvents{}, error);
  EXPECT_TRUE(fight) << error;
  if (log) log->fight = fight.get();
  return fight;
}

// Takes no step if the phase is already Fighting, so between rounds the old round must have ended
// first. The cap turns a fight that gets stuck into a failure instead of a hang.
inline void StepUntilFighting(Fight& fight) {
  for (int i = 0; i < 10000 && fight.State().phase != FightPhase::Fighting; ++i) fight.Step();
  ASSERT_EQ(fight.State().phase, FightPhase::Fighting);
}

inline float Gap(const FightState& state) { return std::fabs(state.fighters[0].x - state.fighters[1].x); }

// Player 1 walks toward player 2 until they stand at most `distance` apart.
inline void CloseTo(Fight& fight, float distance) {
  // The direction is held until the neutral one replaces it, which takes effect on the next step.
  // A distance below Fight::kBodyWidth cannot be reached and fails the assertion.
  fight.PushInput(1, FightInput::Hold(FightDirection::Forward));
  for (int i = 0; i < 1000 && Gap(fight.State()) > distance; ++i) fight.Step();
  fight.PushInput(1, FightInput::Hold(FightDirection::Neutral));
  ASSERT_LE(Gap(fight.State()), distance);
}

inline void StepTimes(Fight& fight, int steps) {
  for (int i = 0; i < steps; ++i) fight.Step();
}

}  // namespace brawlnova::testing
