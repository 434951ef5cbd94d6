#include <gtest/gtest.h>

#include "fight/fight_support.h"
#include "framework/fight_hub.h"
#include "bridge/global_info.h"
#include "support/game_harness.h"

namespace brawlnova {
namespace {

using namespace testing;

// Sets the four values the tests vary; the other fields, such as difficultyLevel, keep their
// defaults.
AIDifficultySettings Skill(float reaction, float attack, float block, float special) {
  AIDifficultySettings settings;
  settings.reactionSeconds = reaction;
  settings.attackChance = attack;
  settings.blockChance = block;
  settings.specialMoveChance = special;
  return settings;
}

TEST(ComputerOpponentTest, ReactionAndDecisionPaceFollowTheRecordAndTheRate) {
  struct Case {
    float seconds, fps;
    int reaction, decision;
  };
  for (const Case c : {Case{0.3f, 60, 18, 6}, Case{0.7f, 60, 42, 14}, Case{0.3f, 30, 9, 3}, Case{0, 60, 0, 1},
                       Case{-1, 60, 0, 1}, Case{100, 60, ComputerOpponent::kMaxReactionSteps, ComputerOpponent::kMaxReactionSteps / 3}}) {
    SCOPED_TRACE(c.seconds);
    ComputerOpponent ai(Skill(c.seconds, 0.5f, 0.5f, 0.5f), c.fps);
    EXPECT_EQ(ai.ReactionSteps(), c.reaction);
    EXPECT_EQ(ai.DecisionSteps(), c.decision);
  }
}

TEST(ComputerOpponentTest, DecidesFromWhatItSeesWithItsOwnMovesOnly) {
  const std::vector<MoveInfo> moves = {MakeMove("Jab", 40, 5, 3, 8, 1.1f, 12, 4),
                                       MakeMove("Special", 200, 5, 3, 8, 1.5f, 20, 0, 50)};
  const std::vector<BoundMove> bound = {{ButtonPress::Button1, &moves[0]}, {ButtonPress::Button6, &moves[1]}};
  struct Case {
    const char* name;
    AIDifficultySettings skill;
    float distance, gauge;
    bool opponentAttacking;
    FightDirection direction;
    std::optional<ButtonPress> press;
  };
  const Case cases[] = {
      {"out of reach walks in", Skill(0, 1, 1, 1), 3.0f, 100, false, FightDirection::Forward, std::nullopt},
      {"never attacks at chance 0", Skill(0, 0, 0, 0), 1.0f, 100, false, FightDirection::Neutral, std::nullopt},
      {"in reach attacks", Skill(0, 1, 0, 0), 1.0f, 0, false, FightDirection::Neutral, ButtonPress::Button1},
      {"special when the gauge pays", Skill(0, 1, 0, 1), 1.0f, 50, false, FightDirection::Neutral,
       ButtonPress::Button6},
      {"no special on a short gauge", Skill(0, 1, 0, 1), 1.0f, 49, false, FightDirection::Neutral,
       ButtonPress::Button1},
      {"special has the longer reach", Skill(0, 1, 0, 1), 2.0f, 50, false, FightDirection::Neutral,
       ButtonPress::Button6},
      {"guards an attack it sees", Skill(0, 1, 1, 1), 1.0f, 50, true, FightDirection::Guard, std::nullopt},
      {"braces in reach", Skill(0, 0, 1, 0), 1.0f, 0, false, FightDirection::Guard, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ComputerOpponent ai(c.skill, 60);
    FightRandom random{3};
    ComputerMemory memory;
    ComputerView view;
    view.x = 2;
    view.gauge = c.gauge;
    view.moves = &bound;
    view.opponent.x = 2 + c.distance;
    if (c.opponentAttacking) {
      view.opponent.action = FighterAction::Attacking;
      view.opponent.movePhase = MovePhase::StartUp;
      view.opponent.moveRange = 1.2f;
    }
    view.opponentPlace = view.opponent;
    const FighterIntent intent = ai.Decide(view, memory, random);
    if (c.direction != FightDirection::Neutral || c.press) {
      EXPECT_EQ(intent.direction, c.direction);
    } else {
      EXPECT_NE(intent.direction, FightDirection::Guard);
      EXPECT_NE(intent.direction, FightDirection::Forward);
    }
    EXPECT_EQ(intent.press, c.press);
  }
}

TEST(ComputerOpponentTest, HoldsItsDecisionUntilTheNextOneAndWaitsWhileBusy) {
  const std::vector<MoveInfo> moves = {MakeMove("Jab", 40, 5, 3, 8, 1.1f, 12, 4)};
  const std::vector<BoundMove> bound = {{ButtonPress::Button1, &moves[0]}};
  ComputerOpponent ai(Skill(0.3f, 1, 0, 0), 60);
  FightRandom random{1};
  ComputerMemory memory;
  ComputerView view;
  view.moves = &bound;
  view.opponent.x = view.opponentPlace.x = 3;  // out of reach: it walks in
  EXPECT_EQ(ai.Decide(view, memory, random).direction, FightDirection::Forward);
  view.opponent.x = view.opponentPlace.x = 1.5f;  // in reach now, but the next decision is 6 steps away
  for (view.step = 1; view.step < ai.DecisionSteps(); ++view.step) {
    const FighterIntent held = ai.Decide(view, memory, random);
    EXPECT_EQ(held.direction, FightDirection::Forward);
    EXPECT_FALSE(held.press);
  }
  view.free = false;
  EXPECT_FALSE(ai.Decide(view, memory, random).press) << "no press while busy";
  view.free = true;
  EXPECT_EQ(ai.Decide(view, memory, random).press, ButtonPress::Button1);
}

// A jab and a slow long poke, as the computer's own moves.
struct TwoMoves {
  std::vector<MoveInfo> moves = {MakeMove("Jab", 40, 4, 2, 9, 0.6f, 11, 4), MakeMove("Poke", 60, 12, 3, 20, 1.2f, 24, 6)};
  std::vector<BoundMove> bound = {{ButtonPress::Button1, &moves[0]}, {ButtonPress::Button2, &moves[1]}};
};

ComputerView Facing(const std::vector<BoundMove>& bound, float gap, std::int64_t step = 100) {
  ComputerView view;
  view.step = step;
  view.x = 2;
  view.walkSpeed = 0.07f;
  view.moves = &bound;
  view.opponent.x = view.opponentPlace.x = 2 + Fight::kBodyWidth + gap;
  return view;
}

// After a block it strikes back at once when the blocked move leaves the time to, else it keeps its guard.
TEST(ComputerOpponentTest, StrikesBackAfterABlockOnlyWhenTheBlockedMoveLeavesTimeForIt) {
  const TwoMoves m;
  struct Case {
    const char* name;
    int framesLeft;  // of the blocked move when it is free again
    float gap;
    FightDirection direction;
    std::optional<ButtonPress> press;
  };
  const Case cases[] = {
      {"a slow move blocked close by: jab", 20, 0.3f, FightDirection::Neutral, ButtonPress::Button1},
      {"a slow move blocked further off: walk in", 30, 1.0f, FightDirection::Forward, std::nullopt},
      {"the attacker is free again: guard", 1, 1.0f, FightDirection::Guard, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AIDifficultySettings skill = Skill(0, 0, 0, 0);
    skill.punishChance = 1;
    const ComputerOpponent ai(skill, 60);
    FightRandom random{5};
    ComputerMemory memory;
    ComputerView blocking = Facing(m.bound, c.gap, 100);
    blocking.free = false;
    blocking.action = FighterAction::BlockStun;
    blocking.strikerFramesLeft = c.framesLeft + 10;
    ai.Decide(blocking, memory, random);
    ComputerView free = Facing(m.bound, c.gap, 110);
    const FighterIntent intent = ai.Decide(free, memory, random);
    EXPECT_EQ(intent.direction, c.direction);
    EXPECT_EQ(intent.press, c.press);
  }
}

// An opponent walking in meets a strike timed to land as it arrives, between two decisions too.
TEST(ComputerOpponentTest, TimesAStrikeAtAnOpponentWalkingIntoItsReach) {
  const TwoMoves m;
  AIDifficultySettings skill = Skill(0.3f, 1, 0, 0);
  skill.punishChance = 0;
  const ComputerOpponent ai(skill, 60);
  FightRandom random{2};
  ComputerMemory memory;
  memory.nextDecision = 1000;  // far off: only a timed strike can start now
  const float closing = 0.07f;
  struct Case {
    float gap;
    std::optional<ButtonPress> press;
  };
  // The poke (12 steps, reach 1.2) meets an opponent 2.04 away; the jab (4 steps, reach 0.6) one 0.88 away.
  for (const Case c : {Case{2.5f, std::nullopt}, Case{2.0f, ButtonPress::Button2}, Case{1.5f, std::nullopt},
                       Case{0.85f, ButtonPress::Button1}}) {
    SCOPED_TRACE(c.gap);
    ComputerView view = Facing(m.bound, c.gap);
    view.opponentPlace.vx = -closing;  // it stands to the right and walks left, toward the computer
    EXPECT_EQ(ai.Decide(view, memory, random).press, c.press);
    view.opponentPlace.vx = 0;
    EXPECT_FALSE(ai.Decide(view, memory, random).press) << "nobody walks in";
  }
}

// The same move started again and again is expected: the computer guards it far more often.
TEST(ComputerOpponentTest, ExpectsAMoveTheOpponentKeepsRepeating) {
  const TwoMoves m;
  AIDifficultySettings skill = Skill(0, 0, 0, 0);
  skill.punishChance = 0;
  const ComputerOpponent ai(skill, 60);
  FightRandom random{9};
  const auto guards = [&](int repeats) {
    ComputerMemory memory;
    ComputerView view = Facing(m.bound, 0.3f);
    view.opponent.action = FighterAction::Attacking;
    view.opponent.movePhase = MovePhase::StartUp;
    view.opponent.moveRange = 0.6f;
    view.opponent.move = 0;
    // Each start shows as a move whose frames left jump back up.
    for (int i = 0; i < repeats; ++i) {
      view.opponent.framesLeft = 15;
      ai.Decide(view, memory, random);
      view.opponent.framesLeft = 5;
      ai.Decide(view, memory, random);
    }
    int guarded = 0;
    for (int i = 0; i < 200; ++i) {
      view.step += 1;
      memory.nextDecision = 0;
      guarded += ai.Decide(view, memory, random).direction == FightDirection::Guard;
    }
    return guarded;
  };
  EXPECT_EQ(guards(1), 0) << "a skill that never guards does not guard a move seen once";
  EXPECT_GT(guards(ComputerOpponent::kPredictableRepeats), 100) << "nor does it let a repeated move through";
}

class ComputerSkillTest : public GameTest {};

// The same fighter on both sides, the configured Hard record against the Easy
// one, Hard on each side in turn. Hard wins most fights by far in practice; the
// bound of 65 % of 200 fights is many standard deviations below that, so the
// test holds for any generator change that keeps the skill levels meaningful.
TEST_F(ComputerSkillTest, HardBeatsEasyMoreOftenThanNot) {
  FightHub::config().InitData();
  const AIDifficultySettings* hard = FightHub::GetAIDifficulty(AIDifficultyLevel::Hard);
  const AIDifficultySettings* easy = FightHub::GetAIDifficulty(AIDifficultyLevel::Easy);
  ASSERT_TRUE(hard && easy);
  const CharacterInfo& model = *FightHub::config().characters[0];
  // Two copies of one model, because a fight refuses the same object on both sides. Equal stats
  // leave the skill record as the difference between them.
  CharacterInfo first(model), second(model);
  first.ApplyStats(true);
  second.ApplyStats(true);

  constexpr int kFights = 200;
  int hardWins = 0, easyWins = 0;
  for (int seed = 0; seed < kFights; ++seed) {
    // Even seeds put Hard on side 0 and odd seeds on side 1, 100 fights each, so an advantage of
    // one side cancels out.
    const int hardSide = seed % 2;
    FightSetup setup = HumanSetup(first, second);
    setup.fps = FightHub::config().fps;
    setup.roundsToWin = FightHub::config().roundsToWin;
    setup.roundTime = FightHub::config().roundTime;
    setup.seed = static_cast<std::uint64_t>(seed);
    for (FighterSetup& player : setup.players) player.isCpu = true;
    setup.players[hardSide].difficulty = *hard;
    setup.players[1 - hardSide].difficulty = *easy;
    auto fight = MakeFight(setup);
    while (!fight->IsOver()) fight->Step();
    // Winner() is 1 or 2, or 0 for a draw. With hardSide 1, Hard wins as 2 and Easy as 2 - 1 = 1;
    // a draw counts for neither.
    if (fight->Winner() == hardSide + 1) ++hardWins;
    if (fight->Winner() == 2 - hardSide) ++easyWins;
  }
  EXPECT_GT(hardWins, easyWins);
  // Multiplies before dividing, as 65 / 100 alone would be 0 in integers. The bound is 130 wins,
  // and draws count against it.
  EXPECT_GE(hardWins, kFights * 65 / 100) << "Easy won " << easyWins;
}

}  // namespace
}  // namespace brawlnova
