/*
 * Checks what happens when two fighters meet: how a landed hit freezes and pushes them, how a
 * knock-out leads into the next round, when the computer may first move, and which moves leave
 * their user open to a counter. The tests build a fight from fighter records, step it past the
 * intro and compare the state from one step to the next. PushInput only queues an input, which
 * takes effect in a later Step, and a held direction stays in force until another replaces it.
 * Distances are therefore set before a button is pressed, since walking afterwards would change
 * them.
 */
#include <gtest/gtest.h>

#include "fight/fight_support.h"
#include "framework/fight_hub.h"
#include "support/game_harness.h"

namespace brawlnova {
namespace {

using namespace testing;

// A quick strike with frame data of its own, on the first button.
MoveInfo Strike() {
  MoveInfo move = MakeMove("Strike", 60, 3, 2, 10, 0.5f, 20, 6);
  // The exchange test works out its expected values from these fields: a hit pushes by 0.6 and a
  // block by 0.4, and the freeze is 6 steps on a hit and 6 / 2 = 3 on a block.
  move.blockStunFrames = 12;
  move.pushBackOnHit = 0.6f;
  move.pushBackOnBlock = 0.4f;
  move.hitStopFrames = 6;
  move.hitHeight = 0.8f;
  return move;
}

bool InStage(const FightState& s) {
  for (const FighterState& f : s.fighters) {
    // A fighter's x is the centre of its body and may come no nearer to an edge than kWallMargin.
    // The 1e-4 absorbs float rounding for a fighter standing exactly on that limit.
    if (f.x < Fight::kWallMargin - 1e-4f || f.x > s.stageWidth - Fight::kWallMargin + 1e-4f) return false;
  }
  return true;
}

// Player 2 backs into the right wall.
void BackToTheWall(Fight& fight) {
  // Player 2 faces left, so Back walks it to the right. The 400 steps are a generous bound; the
  // assertion at the end proves the wall was reached.
  fight.PushInput(2, FightInput::Hold(FightDirection::Back));
  StepTimes(fight, 400);
  // The hold would last until replaced, and the neutral one counts only after a step has read it,
  // hence the extra Step before the position is checked.
  fight.PushInput(2, FightInput::Hold(FightDirection::Neutral));
  fight.Step();
  ASSERT_FLOAT_EQ(fight.State().fighters[1].x, fight.State().stageWidth - Fight::kWallMargin);
}

TEST(FightExchangeTest, ALandedHitFreezesBothPushesTheFighterHitAndKeepsBothInTheStage) {
  struct Case {
    const char* name;
    bool blocked, atWall;
  };
  // The two flags are independent, so all four combinations run: blocking changes the size of the
  // push and the freeze, the wall changes who is pushed.
  for (const Case c : {Case{"hit in the open", false, false}, Case{"blocked in the open", true, false},
                       Case{"hit at the wall", false, true}, Case{"blocked at the wall", true, true}}) {
    SCOPED_TRACE(c.name);
    const MoveInfo strike = Strike();
    auto a = MakeFighter("A", 1000, 4, 100, {strike}), b = MakeFighter("B");
    auto fight = MakeFight(HumanSetup(*a, *b));
    StepUntilFighting(*fight);
    // Must come before CloseTo: walking player 2 back afterwards would open the gap again and the
    // strike would miss.
    if (c.atWall) BackToTheWall(*fight);
    CloseTo(*fight, 1.0f);
    if (c.blocked) fight->PushInput(2, FightInput::Hold(FightDirection::Guard));
    fight->PushInput(1, FightInput::Press(ButtonPress::Button1));
    FightState before = fight->State();
    // Stops on the step in which the hit lands, as lastHit.step is 0 until then. before then holds
    // the state one step earlier, which the push distances are measured from.
    for (int i = 0; i < 20 && fight->State().lastHit.step == 0; ++i) {
      before = fight->State();
      fight->Step();
      ASSERT_TRUE(InStage(fight->State()));
    }
    const FightState hit = fight->State();
    // Equal only if the hit landed in the very last step; had the loop run out after 20 steps,
    // lastHit.step would still be 0 and the checks below would mean nothing.
    ASSERT_EQ(hit.lastHit.step, hit.step);
    EXPECT_EQ(hit.lastHit.attacker, 1);
    ASSERT_TRUE(hit.lastHit.move);
    EXPECT_EQ(hit.lastHit.move->moveName, "Strike");
    EXPECT_EQ(hit.lastHit.blocked, c.blocked);
    EXPECT_FLOAT_EQ(hit.lastHit.height, strike.hitHeight);
    // Player 1 stands on the left, so the near edge is half a body to the left of player 2's
    // centre. The position before the step is used because the push has already moved player 2 in
    // the new state.
    EXPECT_NEAR(hit.lastHit.x, before.fighters[1].x - Fight::kBodyWidth / 2, 1e-4) << "the near edge of the body hit";
    EXPECT_EQ(hit.fighters[1].action, c.blocked ? FighterAction::BlockStun : FighterAction::HitStun);

    // The fighter hit gives way; against the wall the attacker is pushed back instead.
    const float push = c.blocked ? strike.pushBackOnBlock : strike.pushBackOnHit;
    // The push is applied in the same step as the hit, so one step's difference holds all of it:
    // +0.6 for player 2 on a hit in the open, or -0.6 for player 1 when player 2 is at the wall.
    const float defenderMoved = hit.fighters[1].x - before.fighters[1].x;
    const float attackerMoved = hit.fighters[0].x - before.fighters[0].x;
    EXPECT_NEAR(defenderMoved, c.atWall ? 0 : push, 1e-4);
    EXPECT_NEAR(attackerMoved, c.atWall ? -push : 0, 1e-4);

    // The freeze: a shorter one on a block; nothing moves and the clock stands until it is over.
    const int stop = c.blocked ? strike.hitStopFrames / 2 : strike.hitStopFrames;
    EXPECT_EQ(hit.hitStopSteps, stop);
    for (int i = 1; i <= stop; ++i) {
      // The direction is queued anew in each frozen step to show that input cannot move player 1
      // either. With a stop of 3 the counter reads 2, 1 and 0 after the three steps.
      fight->PushInput(1, FightInput::Hold(FightDirection::Back));
      fight->Step();
      const FightState frozen = fight->State();
      EXPECT_EQ(frozen.hitStopSteps, stop - i);
      EXPECT_EQ(frozen.fighters[0].moveFrame, hit.fighters[0].moveFrame);
      EXPECT_EQ(frozen.fighters[0].x, hit.fighters[0].x);
      EXPECT_EQ(frozen.fighters[1].x, hit.fighters[1].x);
      EXPECT_EQ(frozen.remainingSteps, hit.remainingSteps);
    }
    // The counter reached 0 in the last pass of the loop, so this is the first step in which the
    // move's frame count runs again.
    fight->Step();
    EXPECT_EQ(fight->State().fighters[0].moveFrame, hit.fighters[0].moveFrame + 1) << "the move goes on after it";
    // An unblocked strike leaves 1000 - 60 = 940; a blocked one takes only the kChipShare part of
    // the 60.
    EXPECT_FLOAT_EQ(b->currentLifePoints, 1000 - strike.damage * (c.blocked ? Fight::kChipShare : 1.0f));
  }
}

TEST(FightExchangeTest, AKnockOutAtTheWallStaysInTheStageAndTheNextRoundStartsAtTheMarks) {
  MoveInfo blast = Strike();
  blast.pushBackOnHit = 2;
  // 50 life is less than the strike's 60 damage, so the first hit ends the round while its push of
  // 2 is far larger than the room behind player 2.
  auto a = MakeFighter("A", 1000, 4, 100, {blast}), b = MakeFighter("B", 50);
  auto fight = MakeFight(HumanSetup(*a, *b));
  StepUntilFighting(*fight);
  BackToTheWall(*fight);
  CloseTo(*fight, 1.0f);
  fight->PushInput(1, FightInput::Press(ButtonPress::Button1));
  while (fight->State().phase == FightPhase::Fighting) {
    fight->Step();
    ASSERT_TRUE(InStage(fight->State()));
  }
  ASSERT_EQ(fight->State().phase, FightPhase::RoundOver);
  // Tells a knock-out from a round that ran out of time, which would also have ended the loop
  // above.
  EXPECT_EQ(fight->State().fighters[1].life, 0);
  // Player 1 holds forward through the pause: at the next round it stands at its mark, then walks at "Fight!".
  fight->PushInput(1, FightInput::Hold(FightDirection::Forward));
  while (fight->State().phase == FightPhase::RoundOver) {
    fight->Step();
    ASSERT_TRUE(InStage(fight->State()));
  }
  const FightState next = fight->State();
  ASSERT_EQ(next.phase, FightPhase::RoundIntro);
  EXPECT_EQ(next.round, 2);
  const float centre = next.stageWidth / 2;
  EXPECT_FLOAT_EQ(next.fighters[0].x, centre - Fight::kStartDistance / 2);
  EXPECT_FLOAT_EQ(next.fighters[1].x, centre + Fight::kStartDistance / 2);
  // The forward hold queued during the pause must show neither as movement nor as an action yet,
  // and both fighters have their full life back.
  for (const FighterState& f : next.fighters) {
    EXPECT_EQ(f.action, FighterAction::Idle);
    EXPECT_EQ(f.life, f.lifePoints);
  }
  StepUntilFighting(*fight);
  EXPECT_FLOAT_EQ(fight->State().fighters[0].x, centre - Fight::kStartDistance / 2) << "nobody moves before \"Fight!\"";
  // No new input is pushed: the direction held since the pause is still in force and takes effect
  // in the first step after the phase changed.
  fight->Step();
  EXPECT_GT(fight->State().fighters[0].x, centre - Fight::kStartDistance / 2);
}

// The computer does nothing in a round's intro, and from "Fight!" on waits its reaction time before it moves.
TEST(FightExchangeTest, TheComputerActsOnlyFromFightOnAfterItsReactionTime) {
  for (const float reaction : {0.0f, 0.25f, 0.5f}) {
    SCOPED_TRACE(reaction);
    auto a = MakeFighter("A"), b = MakeFighter("B");
    FightSetup setup = HumanSetup(*a, *b);
    setup.players[1].isCpu = true;
    setup.players[1].difficulty = AIDifficultySettings{AIDifficultyLevel::Hard, reaction, 1, 1, 1, 1, 1};
    auto fight = MakeFight(setup);
    const int reactionSteps = fight->Computer(2)->ReactionSteps();
    // A second round shows that the wait starts afresh with each round and is not used up in the
    // first.
    for (int round = 1; round <= 2; ++round) {
      SCOPED_TRACE(round);
      fight->Step();
      ASSERT_EQ(fight->State().phase, FightPhase::RoundIntro);
      const float mark = fight->State().fighters[1].x;
      std::int64_t fightStarts = 0;
      for (int i = 0; i < 1000; ++i) {
        const FightState s = fight->State();
        // 0 stands for "not fighting yet"; the step number is kept only the first time the
        // fighting phase is seen.
        if (s.phase == FightPhase::Fighting && fightStarts == 0) fightStarts = s.step;
        // Leaves before the checks below, so the last step in which the computer must stand still
        // is fightStarts + reactionSteps. With 15 reaction steps and a start at step 60, steps 60
        // to 75 are checked and 76 is not.
        if (fightStarts && s.step > fightStarts + reactionSteps) break;
        EXPECT_EQ(s.fighters[1].x, mark) << "step " << s.step;
        EXPECT_EQ(s.fighters[1].action, FighterAction::Idle) << "step " << s.step;
        fight->Step();
      }
      ASSERT_GT(fightStarts, 0);
      StepTimes(*fight, 5);
      EXPECT_NE(fight->State().fighters[1].x, mark) << "it walks in once it has seen the round start";
      // The human falls, and the next round begins.
      a->currentLifePoints = 0;
      while (fight->State().phase != FightPhase::RoundIntro && !fight->IsOver()) fight->Step();
    }
  }
}

class FightPunishTest : public GameTest {};

// With the asset's moves: a blocked or missed heavy move leaves its attacker open to a jab, however soon
// the attacker tries to guard; a blocked jab does not.
TEST_F(FightPunishTest, ABlockedOrMissedHeavyMoveIsPunishedByAJab) {
  const auto& table = FightHub::config().moves;
  std::vector<MoveInfo> moves;
  // The order matters: the move at index n gets the button with value n, and the cases below find
  // their heavy move again by using the button as an index.
  for (const char* name : {"Jab", "Cross", "Low Kick", "Header", "Slide Tackle"}) {
    auto it = table.find(name);
    ASSERT_NE(it, table.end()) << name;
    moves.push_back(it->second);
    moves.back().buttonExecution = {static_cast<ButtonPress>(moves.size() - 1)};
  }
  // A reference into the vector, so nothing may be added to moves after this point.
  const MoveInfo& jab = moves[0];
  struct Case {
    const char* move;
    ButtonPress button;
    bool blocked;
    bool punished;
  };
  const Case cases[] = {
      {"Header", ButtonPress::Button4, true, true},        {"Slide Tackle", ButtonPress::Button5, true, true},
      {"Low Kick", ButtonPress::Button3, true, true},      {"Slide Tackle", ButtonPress::Button5, false, true},
      {"Header", ButtonPress::Button4, false, true},       {"Jab", ButtonPress::Button1, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.move) + (c.blocked ? " blocked" : " missed"));
    auto a = MakeFighter("A", 1000, 4, 100, moves), b = MakeFighter("B", 1000, 4, 100, moves);
    auto fight = MakeFight(HumanSetup(*a, *b));
    StepUntilFighting(*fight);
    // Blocked: from close by, into a guard. Missed: from just beyond the move's reach.
    const MoveInfo& heavy = moves[static_cast<size_t>(c.button)];
    // The missed attack starts 0.2 beyond range and advance together, so even a move that carries
    // its attacker forward falls short.
    CloseTo(*fight, c.blocked ? Fight::kBodyWidth + 0.2f : Fight::kBodyWidth + heavy.range + heavy.advance + 0.2f);
    if (c.blocked) fight->PushInput(2, FightInput::Hold(FightDirection::Guard));
    fight->PushInput(1, FightInput::Press(c.button));
    fight->PushInput(1, FightInput::Hold(FightDirection::Guard));  // guards the moment it can
    fight->Step();
    ASSERT_EQ(fight->State().fighters[0].action, FighterAction::Attacking);

    // Player 2 strikes back as soon as it can: walks in if need be and jabs.
    bool pressed = false;
    for (int i = 0; i < 200 && !pressed; ++i) {
      const FightState s = fight->State();
      const FighterState& me = s.fighters[1];
      // Player 2 waits until it is out of stun and player 1's active frames are over, so it cannot
      // walk into the attack it is meant to punish.
      const bool free = me.action != FighterAction::BlockStun && me.action != FighterAction::HitStun;
      const bool attackOver = s.fighters[0].movePhase == MovePhase::Recovery || s.fighters[0].action != FighterAction::Attacking;
      if (free && attackOver) {
        if (s.BodyGap() <= jab.range) {
          fight->PushInput(2, FightInput::Press(ButtonPress::Button1));
          pressed = true;
        } else {
          fight->PushInput(2, FightInput::Hold(FightDirection::Forward));
        }
      }
      // Also runs in the pass that pressed the button, so the loop does not end before the press
      // has been read.
      fight->Step();
    }
    ASSERT_TRUE(pressed);
    EXPECT_EQ(b->currentLifePoints, 1000 - (c.blocked ? heavy.damage * Fight::kChipShare : 0));
    StepTimes(*fight, jab.startUpFrames + jab.activeFrames + jab.hitStopFrames);
    const FightHit& last = fight->State().lastHit;
    // lastHit keeps only the latest hit. In the blocked cases it named player 1 before, so a 2
    // here means that the jab has connected since.
    ASSERT_EQ(last.attacker, 2) << "the jab reached player 1";
    // Player 1 has held guard since its own attack, so it blocks the jab if it recovers in time
    // and is hit cleanly if it does not.
    EXPECT_EQ(!last.blocked, c.punished);
    EXPECT_FLOAT_EQ(a->currentLifePoints, 1000 - jab.damage * (c.punished ? 1.0f : Fight::kChipShare));
  }
}

}  // namespace
}  // namespace brawlnova
