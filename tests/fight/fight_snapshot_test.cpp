/*
 * Checks that a saved fight can be restored and replayed exactly, and that a fight depends on
 * nothing but its seed and inputs. A scripted human meets a computer, and the hash after every
 * step is collected, so comparing two runs compares their whole course and their length. The
 * script reads only the step number, which makes a restored fight receive the same inputs as the
 * one it was saved from.
 */
#include <gtest/gtest.h>

#include <functional>

#include "fight/fight_support.h"

namespace brawlnova {
namespace {

using namespace testing;

// A fight between a scripted human (player 1) and a computer (player 2): the
// human's inputs follow the step number only, so two runs that reach the same
// step feed the same inputs.
struct ScriptedFight {
  // Declared before the fight because members are destroyed in reverse order: the fight, which
  // refers to these records, goes first.
  std::unique_ptr<CharacterInfo> a = MakeFighter("A", 400), b = MakeFighter("B", 400);
  std::unique_ptr<Fight> fight;

  explicit ScriptedFight(std::uint64_t seed) {
    FightSetup setup = HumanSetup(*a, *b, 20);
    setup.seed = seed;
    setup.players[1].isCpu = true;
    setup.players[1].difficulty.reactionSeconds = 0.2f;
    setup.players[1].difficulty.attackChance = 0.6f;
    fight = MakeFight(setup);
  }

  static void Feed(Fight& fight) {
    const std::int64_t step = fight.State().step;
    // The three periods share no factor, so the inputs overlap in changing ways. At step 7 the
    // human holds forward, at step 21 it guards, and at step 22 it presses the button with value
    // 22 / 11 % 3 = 2.
    if (step % 7 == 0) fight.PushInput(1, FightInput::Hold(step % 21 == 0 ? FightDirection::Guard : FightDirection::Forward));
    if (step % 11 == 0) fight.PushInput(1, FightInput::Press(static_cast<ButtonPress>(step / 11 % 3)));
    if (step % 29 == 0) fight.PushInput(1, FightInput::Hold(FightDirection::Back));
  }
  // Feeds and steps, the hash of every step after it.
  static std::vector<std::uint64_t> Run(Fight& fight, int steps) {
    std::vector<std::uint64_t> hashes;
    // A fight that ends early gives fewer hashes than steps, so equal vectors also mean that both
    // runs ended at the same step.
    for (int i = 0; i < steps && !fight.IsOver(); ++i) {
      Feed(fight);
      fight.Step();
      hashes.push_back(fight.Hash());
    }
    return hashes;
  }
};

TEST(FightSnapshotTest, RestoringAnyMomentReplaysTheSameSteps) {
  struct Moment {
    const char* name;
    std::function<bool(const FightState&)> reached;
  };
  const auto anyone = [](const FightState& s, FighterAction action) {
    return s.fighters[0].action == action || s.fighters[1].action == action;
  };
  const Moment moments[] = {
      {"intro", [](const FightState& s) { return s.phase == FightPhase::RoundIntro && s.step == 10; }},
      {"mid-move", [](const FightState& s) { return s.fighters[0].movePhase == MovePhase::StartUp && s.fighters[0].moveFrame == 2; }},
      {"hit stun", [&](const FightState& s) { return anyone(s, FighterAction::HitStun) && s.hitStopSteps == 0; }},
      {"hit-stop", [](const FightState& s) { return s.hitStopSteps > 0; }},
      {"knock-down", [](const FightState& s) {
         // The life check leaves out rounds that ended on time, which share the same phase.
         return s.phase == FightPhase::RoundOver && (s.fighters[0].life <= 0 || s.fighters[1].life <= 0);
       }},
      {"round end", [](const FightState& s) { return s.phase == FightPhase::RoundIntro && s.round == 2; }},
  };
  for (const Moment& moment : moments) {
    SCOPED_TRACE(moment.name);
    ScriptedFight original(5);
    for (int i = 0; i < 20000 && !original.fight->IsOver() && !moment.reached(original.fight->State()); ++i) {
      ScriptedFight::Feed(*original.fight);
      original.fight->Step();
    }
    // The loop also ends at its step limit or when the fight is over, so the moment has to be
    // confirmed before anything is saved.
    ASSERT_TRUE(moment.reached(original.fight->State()));
    ScriptedFight::Feed(*original.fight);  // inputs queued but not yet read are part of the moment
    const FightSnapshot saved = original.fight->Save();
    // Run feeds the current step once more on top of the inputs already queued. Each replay below
    // does the same from the saved state, so the hashes still match.
    const std::vector<std::uint64_t> expected = ScriptedFight::Run(*original.fight, 400);
    // Two empty runs would compare equal and prove nothing.
    ASSERT_FALSE(expected.empty());

    // Back into the same fight after it moved on, and into a fresh fight that never began.
    ASSERT_TRUE(original.fight->Restore(saved));
    EXPECT_EQ(original.fight->Hash(), saved.Hash());
    EXPECT_EQ(ScriptedFight::Run(*original.fight, 400), expected);
    ScriptedFight fresh(5);
    ASSERT_TRUE(fresh.fight->Restore(saved));
    EXPECT_EQ(fresh.fight->Save().Differences(saved), std::vector<std::string>{});
    EXPECT_EQ(fresh.b->currentLifePoints, saved.fighters[1].life) << "life goes back into the fighter's record";
    EXPECT_EQ(ScriptedFight::Run(*fresh.fight, 400), expected);
    // Compared only now that both fights have run the same steps from the snapshot, so rounds
    // finished before and after it are covered.
    EXPECT_EQ(fresh.fight->Rounds(), original.fight->Rounds());
  }
}

TEST(FightSnapshotTest, TheSameSeedAndInputsGiveTheSameHashAtEveryStep) {
  for (std::uint64_t seed : {0ull, 1ull, 7ull, 123456789ull, 0x8000000000000000ull, ~0ull}) {
    SCOPED_TRACE(seed);
    // The arithmetic is unsigned, so for the largest seed the other one wraps round to 0 and is
    // still different.
    ScriptedFight first(seed), second(seed), other(seed + 1);
    const std::vector<std::uint64_t> a = ScriptedFight::Run(*first.fight, 30000);
    // Shows that 30000 steps are enough for a whole fight, so the hashes cover it from its first
    // step to its last.
    EXPECT_TRUE(first.fight->IsOver());
    EXPECT_EQ(ScriptedFight::Run(*second.fight, 30000), a);
    EXPECT_NE(ScriptedFight::Run(*other.fight, 30000), a) << "the seed shapes the fight";
  }
}

TEST(FightSnapshotTest, DifferencesNameTheFieldsAndRestoreRefusesMovesTheFighterLacks) {
  ScriptedFight run(3);
  ScriptedFight::Run(*run.fight, 200);
  const FightSnapshot saved = run.fight->Save();
  FightSnapshot changed = saved;
  changed.fighters[1].x += 0.5f;
  // Flipping a single bit is enough for the random state to be reported, and it is listed as one
  // entry rather than field by field.
  changed.random.state ^= 1;
  EXPECT_EQ(changed.Differences(saved), (std::vector<std::string>{"fighters[1].x", "random"}));
  EXPECT_NE(changed.Hash(), saved.Hash());

  FightSnapshot foreign = saved;
  foreign.fighters[0].move = 50;
  EXPECT_FALSE(run.fight->Restore(foreign));
  // The fight has not been stepped since Save, so its hash still has to equal the saved one.
  EXPECT_EQ(run.fight->Hash(), saved.Hash()) << "a refused snapshot leaves the fight as it was";
}

}  // namespace
}  // namespace brawlnova
