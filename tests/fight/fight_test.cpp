/*
 * Drives whole fights through their public interface and checks set-up, movement, attacks, round
 * scoring, the timer and the computer players. Inputs go in through PushInput, and results come
 * back as state, as raised events and in the fighters' own records. Those records are shared with
 * the running fight: a test may write life or gauge into them between steps and the next step uses
 * the new value. Many tests rely on this to reach a knock-out or a full gauge without playing up
 * to it. Events are logged with their step number, so the tests can check order and timing too.
 */
#include <gtest/gtest.h>

#include "fight/fight_support.h"

namespace brawlnova {
namespace {

using namespace testing;

constexpr int kIntroSteps = 60;  // one second at 60 steps per second

TEST(FightSetupTest, RefusesSetupsNoFightCanRun) {
  auto a = MakeFighter("A"), b = MakeFighter("B");
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*spoil)(FightSetup&, CharacterInfo&);
    const char* error;
  };
  const Case cases[] = {
      {"no second fighter", [](FightSetup& s, CharacterInfo&) { s.players[1].character = nullptr; }, "a fighter on each side"},
      {"same fighter twice", [](FightSetup& s, CharacterInfo&) { s.players[1].character = s.players[0].character; }, "cannot fight itself"},
      {"zero rate", [](FightSetup& s, CharacterInfo&) { s.fps = 0; }, "simulation rate"},
      {"rate beyond any display", [](FightSetup& s, CharacterInfo&) { s.fps = 1e30f; }, "simulation rate"},
      {"rate below a step a second", [](FightSetup& s, CharacterInfo&) { s.fps = 0.5f; }, "simulation rate"},
      {"no round to win", [](FightSetup& s, CharacterInfo&) { s.roundsToWin = 0; }, "from 1 to 8 rounds"},
      {"endless rounds to win", [](FightSetup& s, CharacterInfo&) { s.roundsToWin = 2000000000; }, "from 1 to 8 rounds"},
      {"no round time", [](FightSetup& s, CharacterInfo&) { s.roundTime = -1; }, "round time"},
      {"zero round time", [](FightSetup& s, CharacterInfo&) { s.roundTime = 0; }, "round time"},
      {"round time beyond int steps", [](FightSetup& s, CharacterInfo&) { s.roundTime = 1e30f; }, "round time"},
      {"narrow stage", [](FightSetup& s, CharacterInfo&) { s.stageWidth = 3; }, "too narrow"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Built anew for each case, so exactly one thing is wrong with it and an earlier case cannot
    // cause the refusal.
    FightSetup setup = HumanSetup(*a, *b);
    c.spoil(setup, *a);
    std::string error;
    EXPECT_FALSE(Fight::Create(setup, {}, error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
  std::string error;
  // The same setup without a spoiled value must be accepted, which shows that the refusals above
  // come from the spoiled values.
  EXPECT_TRUE(Fight::Create(HumanSetup(*a, *b), {}, error)) << error;
}

// The game writes the fighters' values at game begin; the fight must play with them.
TEST(FightFlowTest, GameBeginComesFirstAndTheFightUsesTheValuesWrittenThen) {
  auto a = MakeFighter("A"), b = MakeFighter("B");
  EventLog log;
  FightEvents hooks = log.Hooks();
  // Keeps the log's own handler before it is replaced, so that the new one can still record the
  // event before changing the fighters.
  auto begin = hooks.onGameBegin;
  hooks.onGameBegin = [&](FighterInfo& p1, FighterInfo& p2, const StageOptions* stage) {
    begin(p1, p2, stage);
    p1.lifePoints = 640;
    p1.physics.moveForwardSpeed = 6;
    p1.maxGaugePoints = 30;
    // The gauge expected after the first step is 30, not 50: the fight caps it at the new maximum.
    p1.currentGaugePoints = 50;  // more than the gauge holds
    p1.moves[0].attackMoves.push_back(MakeMove("Upgraded", 10, 1, 1, 1, 1, 1, 0, 0, ButtonPress::Button6));
  };
  std::string error;
  auto fight = Fight::Create(HumanSetup(*a, *b), hooks, error);
  ASSERT_TRUE(fight) << error;
  // Possible only once Create has returned, and early enough because no event is raised before the
  // first step.
  log.fight = fight.get();
  EXPECT_TRUE(log.entries.empty()) << "nothing is raised before the first step";

  fight->Step();
  ASSERT_EQ(log.What(), std::vector<std::string>{"begin A B"});
  const FighterState p1 = fight->State().fighters[0];
  EXPECT_EQ(p1.lifePoints, 640);
  EXPECT_EQ(p1.life, 640);
  EXPECT_EQ(p1.maxGauge, 30);
  EXPECT_EQ(p1.gauge, 30);

  StepUntilFighting(*fight);
  const float start = fight->State().fighters[0].x;
  fight->PushInput(1, FightInput::Hold(FightDirection::Forward));
  StepTimes(*fight, 15);
  // Speeds are in units per second: 6 * 15 / 60 = 1.5 units in 15 steps, with the speed written at
  // game begin rather than the fighter's first one.
  EXPECT_NEAR(fight->State().fighters[0].x - start, 6 * 15 / 60.0f, 1e-3);
  fight->PushInput(1, FightInput::Hold(FightDirection::Neutral));
  fight->PushInput(1, FightInput::Press(ButtonPress::Button6));
  fight->Step();
  EXPECT_EQ(log.What().back(), "move 1 Upgraded");
  // The handler changes the fighters, so a second call would undo what the fight has done to them
  // since.
  EXPECT_EQ(log.Count("begin"), 1);
}

TEST(FightFlowTest, WalkingFollowsEachFightersSpeedsAndStopsAtBodiesAndWalls) {
  auto a = MakeFighter("A", 1000, 4.9f), b = MakeFighter("B", 1000, 3.6f);
  // Set apart from the forward speed of 3.6, so a fight that used the wrong one of the two would
  // be noticed.
  b->physics.moveBackSpeed = 2.4f;
  auto fight = MakeFight(HumanSetup(*a, *b));
  StepUntilFighting(*fight);
  const FightState start = fight->State();
  EXPECT_FLOAT_EQ(Gap(start), Fight::kStartDistance);
  EXPECT_EQ(start.fighters[0].facing, 1);
  EXPECT_EQ(start.fighters[1].facing, -1);

  // Player 2 backs away (to the right) at its back speed while player 1 walks in.
  fight->PushInput(1, FightInput::Hold(FightDirection::Forward));
  fight->PushInput(2, FightInput::Hold(FightDirection::Back));
  // 30 steps are half a second, so player 1 covers 4.9 / 2 = 2.45 units and player 2 2.4 / 2 = 1.2
  // units.
  StepTimes(*fight, 30);
  const FightState later = fight->State();
  EXPECT_NEAR(later.fighters[0].x - start.fighters[0].x, 4.9f / 2, 1e-3);
  EXPECT_NEAR(later.fighters[1].x - start.fighters[1].x, 2.4f / 2, 1e-3);

  // Walking on: player 2 reaches the wall, player 1 reaches player 2's body.
  StepTimes(*fight, 600);
  const FightState end = fight->State();
  EXPECT_FLOAT_EQ(end.fighters[1].x, end.stageWidth - Fight::kWallMargin);
  // Gap measures from centre to centre, so two touching bodies are one body width apart and not 0.
  EXPECT_NEAR(Gap(end), Fight::kBodyWidth, 1e-4);
  EXPECT_EQ(end.fighters[0].facing, 1);
}

TEST(FightFlowTest, HitTakesDamageStunsAndFillsBothGauges) {
  auto a = MakeFighter("A"), b = MakeFighter("B");
  EventLog log;
  auto fight = MakeFight(HumanSetup(*a, *b), &log);
  StepUntilFighting(*fight);
  CloseTo(*fight, 1.0f);
  const MoveInfo sweep = BasicMoves()[2];

  fight->PushInput(1, FightInput::Press(ButtonPress::Button3));
  fight->Step();
  // The step that reads the press is already the move's first, so the first active frame falls on
  // started + startUpFrames.
  const std::int64_t started = fight->State().step;
  EXPECT_EQ(log.entries.back().what, "move 1 Sweep");
  EXPECT_EQ(log.entries.back().step, started);
  EXPECT_EQ(fight->State().fighters[0].movePhase, MovePhase::StartUp);

  // One start-up step has been spent by the Step that began the move, hence the - 1. The next step
  // is the one that hits.
  StepTimes(*fight, sweep.startUpFrames - 1);
  EXPECT_EQ(b->currentLifePoints, 1000) << "no damage during start-up";
  fight->Step();  // the first active frame
  EXPECT_EQ(b->currentLifePoints, 1000 - sweep.damage);
  EXPECT_FLOAT_EQ(a->currentGaugePoints, sweep.gaugeGain);
  // The fighter hit gains as well, at half the attacker's rate.
  EXPECT_FLOAT_EQ(b->currentGaugePoints, sweep.gaugeGain / 2);
  EXPECT_EQ(fight->State().fighters[1].action, FighterAction::HitStun);

  // One hit per move, however many active frames are left while still in reach.
  StepTimes(*fight, sweep.activeFrames);
  // Still within reach, so it is the one-hit rule and not the distance that keeps the damage from
  // being taken twice.
  EXPECT_LT(Gap(fight->State()), sweep.range);
  EXPECT_EQ(b->currentLifePoints, 1000 - sweep.damage);

  // The stunned fighter cannot act until the hit-stop and the stun after it are over.
  const std::int64_t hitStep = started + sweep.startUpFrames;
  // Hit-stop and stun run one after the other, so their lengths add up. A press in every one of
  // these steps must start nothing.
  while (fight->State().step < hitStep + sweep.hitStopFrames + sweep.hitStunFrames) {
    fight->PushInput(2, FightInput::Press(ButtonPress::Button1));
    fight->Step();
  }
  EXPECT_EQ(log.Count("move 2"), 0);
  // The first step after the stun must accept a press at once, so the stun is neither shorter nor
  // longer than stated.
  fight->PushInput(2, FightInput::Press(ButtonPress::Button1));
  fight->Step();
  EXPECT_EQ(log.What().back(), "move 2 Jab");
}

TEST(FightFlowTest, GuardBlocksMostDamageAndHalvesTheGaugeGain) {
  auto a = MakeFighter("A"), b = MakeFighter("B");
  auto fight = MakeFight(HumanSetup(*a, *b));
  StepUntilFighting(*fight);
  CloseTo(*fight, 1.0f);
  const MoveInfo cross = BasicMoves()[1];
  fight->PushInput(2, FightInput::Hold(FightDirection::Guard));
  fight->PushInput(1, FightInput::Press(ButtonPress::Button2));
  // One step to begin the move and startUpFrames more to reach its first active frame, where the
  // hit lands.
  StepTimes(*fight, cross.startUpFrames + 1);
  EXPECT_FLOAT_EQ(b->currentLifePoints, 1000 - cross.damage * Fight::kChipShare);
  EXPECT_EQ(fight->State().fighters[1].action, FighterAction::BlockStun);
  EXPECT_FLOAT_EQ(a->currentGaugePoints, cross.gaugeGain / 2);
  // Both halvings apply to the defender: a gain of 8 would give the attacker 4 for a blocked hit
  // and the defender 2.
  EXPECT_FLOAT_EQ(b->currentGaugePoints, cross.gaugeGain / 4);
  EXPECT_GT(Gap(fight->State()), 1.0f) << "a blocked hit pushes the fighters apart";
}

TEST(FightFlowTest, AttacksInTheSameStepTrade) {
  auto a = MakeFighter("A"), b = MakeFighter("B");
  auto fight = MakeFight(HumanSetup(*a, *b));
  StepUntilFighting(*fight);
  CloseTo(*fight, 1.0f);
  fight->PushInput(1, FightInput::Press(ButtonPress::Button1));
  fight->PushInput(2, FightInput::Press(ButtonPress::Button1));
  // Both jabs have the same start-up and so become active in the same step. Each must deal its
  // full damage, whichever fighter is handled first; a hit may not cancel the other attack.
  StepTimes(*fight, BasicMoves()[0].startUpFrames + 1);
  EXPECT_EQ(a->currentLifePoints, 1000 - BasicMoves()[0].damage);
  EXPECT_EQ(b->currentLifePoints, 1000 - BasicMoves()[0].damage);
}

TEST(FightFlowTest, ButtonsReachEveryMoveAndSpecialsSpendGauge) {
  std::vector<MoveInfo> moves = BasicMoves();
  // These two cost 40 and 80 gauge. The fighter's gauge holds 80, so the dearer one needs it
  // completely full.
  moves.push_back(MakeMove("Half Special", 140, 3, 2, 3, 1.6f, 20, 0, 40, ButtonPress::Button6));
  moves.push_back(MakeMove("Full Special", 260, 3, 2, 3, 1.9f, 30, 0, 80, ButtonPress::Button7));
  auto a = MakeFighter("A", 1000, 4, 80, moves), b = MakeFighter("B");
  EventLog log;
  auto fight = MakeFight(HumanSetup(*a, *b), &log);
  StepUntilFighting(*fight);

  // Gauge a cost short: the special does not start and costs nothing.
  a->currentGaugePoints = 39;
  fight->PushInput(1, FightInput::Press(ButtonPress::Button6));
  StepTimes(*fight, 2);
  EXPECT_EQ(log.Count("move"), 0);
  EXPECT_FLOAT_EQ(a->currentGaugePoints, 39);

  struct Case {
    ButtonPress button;
    const char* move;
    float gaugeBefore, gaugeAfter;
  };
  const Case cases[] = {
      {ButtonPress::Button1, "Jab", 0, 0},
      {ButtonPress::Button2, "Cross", 0, 0},
      {ButtonPress::Button3, "Sweep", 0, 0},
      {ButtonPress::Button6, "Half Special", 50, 10},
      {ButtonPress::Button7, "Full Special", 80, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.move);
    // Written straight into the record; the next step sees it, so no hits have to be landed to
    // fill the gauge.
    a->currentGaugePoints = c.gaugeBefore;
    fight->PushInput(1, FightInput::Press(c.button));
    fight->Step();
    EXPECT_EQ(log.What().back(), std::string("move 1 ") + c.move);
    // Read one step after the press, while the move is still in start-up, so the cost is seen
    // alone, before a hit could add to the gauge: 50 - 40 = 10.
    EXPECT_FLOAT_EQ(a->currentGaugePoints, c.gaugeAfter);
    while (fight->State().fighters[0].action == FighterAction::Attacking) fight->Step();
  }
  // A button without a move does nothing.
  fight->PushInput(1, FightInput::Press(ButtonPress::Button8));
  // Taken before any step has read the press, so a move started by it would raise the count.
  const int movesBefore = log.Count("move");
  StepTimes(*fight, 2);
  EXPECT_EQ(log.Count("move"), movesBefore);
}

TEST(FightFlowTest, PressWhileBusyWaitsBrieflyForTheFighterToBeFree) {
  auto a = MakeFighter("A"), b = MakeFighter("B");
  EventLog log;
  auto fight = MakeFight(HumanSetup(*a, *b), &log);
  StepUntilFighting(*fight);
  const MoveInfo sweep = BasicMoves()[2];
  // Leaves out hit-stop, which would lengthen the move. The fighters are therefore left at their
  // starting distance instead of being brought together.
  const int total = sweep.startUpFrames + sweep.activeFrames + sweep.recoveryFrames;
  struct Case {
    int pressAt;  // steps into the sweep
    bool performed;
  };
  // A press 3 steps early and one exactly kInputBufferSteps early are both kept until the fighter
  // is free; one made 2 steps earlier still has expired by then.
  for (const Case c : {Case{total - 3, true}, Case{total - Fight::kInputBufferSteps, true},
                       Case{total - Fight::kInputBufferSteps - 2, false}}) {
    SCOPED_TRACE(c.pressAt);
    log.entries.clear();
    fight->PushInput(1, FightInput::Press(ButtonPress::Button3));
    fight->Step();
    const std::int64_t started = fight->State().step;
    // The beginning step counts as the sweep's first, so after these steps the press is read at
    // started + pressAt. With a total of 30 and pressAt 27, it waits 3 steps for the fighter to be
    // free at started + 30.
    StepTimes(*fight, c.pressAt - 1);
    fight->PushInput(1, FightInput::Press(ButtonPress::Button1));
    StepTimes(*fight, total);
    ASSERT_EQ(log.Count("move 1 Sweep"), 1);
    EXPECT_EQ(log.Count("move 1 Jab"), c.performed ? 1 : 0);
    if (c.performed) {
      EXPECT_EQ(log.entries.back().step, started + total) << "started on the first free step";
    }
    // Lets a jab that was performed run out, so the next case starts with a fighter that is free.
    StepTimes(*fight, 40);
  }
}

TEST(FightRoundsTest, KnockOutsEndRoundsAndTheLastOneEndsTheGameAtTheSameStep) {
  std::vector<MoveInfo> heavy = {MakeMove("Haymaker", 600, 2, 2, 4, 1.5f, 10, 10)};
  auto a = MakeFighter("A", 1000, 4, 100, heavy), b = MakeFighter("B");
  EventLog log;
  std::vector<float> winnerLifeAtRoundEnd;
  FightEvents hooks = log.Hooks();
  auto roundEnd = hooks.onRoundEnd;
  hooks.onRoundEnd = [&](FighterInfo* winner, FighterInfo* loser) {
    roundEnd(winner, loser);
    // The winner can be read without a null check only because neither round here is drawn; a
    // drawn round has no winner.
    winnerLifeAtRoundEnd.push_back(winner->currentLifePoints / static_cast<float>(winner->lifePoints));
  };
  std::string error;
  auto fight = Fight::Create(HumanSetup(*a, *b, 60, 2), hooks, error);
  log.fight = fight.get();

  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    StepUntilFighting(*fight);
    const FightState start = fight->State();
    EXPECT_EQ(start.round, round);
    EXPECT_EQ(start.fighters[1].life, 1000) << "every round starts with full life";
    EXPECT_FLOAT_EQ(Gap(start), Fight::kStartDistance);
    EXPECT_EQ(start.timerSeconds, 60);
    if (round == 2) {
      // Only the gauge survives the round change, while life and positions are reset. Player 1
      // earned it with the hit that won round 1.
      EXPECT_GT(start.fighters[0].gauge, 0) << "the gauge carries over";
    }
    CloseTo(*fight, 1.0f);
    // Below the blow's 600 damage, so a single hit ends the round.
    b->currentLifePoints = 500;  // the next blow knocks out
    // Lowered in round 1 only: the log must then show 250 / 1000 = 0.25 for that round, and 1.0
    // for the second one after life was refilled.
    if (round == 1) a->currentLifePoints = 250;
    fight->PushInput(1, FightInput::Press(ButtonPress::Button1));
    // The move has 2 start-up frames, so the third step is its first active one.
    StepTimes(*fight, 3);
    EXPECT_EQ(log.Count("round A B"), round);
  }
  EXPECT_EQ(log.What(), (std::vector<std::string>{"begin A B", "move 1 Haymaker", "round A B", "move 1 Haymaker",
                                                  "round A B", "end A B"}));
  // The last round's end and the game's end come from one step, with the round reported first.
  EXPECT_EQ(log.entries[4].step, log.entries[5].step);
  EXPECT_EQ(winnerLifeAtRoundEnd, (std::vector<float>{0.25f, 1.0f})) << "life at round end, before any reset";
  EXPECT_TRUE(fight->IsOver());
  EXPECT_EQ(fight->Winner(), 1);
  EXPECT_EQ(fight->WinnerCharacter(), a.get());
  ASSERT_EQ(fight->Rounds().size(), 2u);
  EXPECT_EQ(fight->Rounds()[0].ending, RoundEnding::KnockOut);
  EXPECT_EQ(fight->Rounds()[0].lifeLeft[0], 250);

  const std::int64_t steps = fight->State().step;
  // Stepping on must raise no further event and leave the step number alone.
  StepTimes(*fight, 10);
  EXPECT_EQ(fight->State().step, steps) << "a finished fight does not step";
  EXPECT_EQ(log.entries.size(), 6u);
}

// The game leaves the fight screen, and so destroys the fight, from inside its handlers.
TEST(FightRoundsTest, AListenerMayDestroyTheFightFromAnyEvent) {
  const std::vector<std::string> all = {"move", "round", "end"};
  for (size_t stopAt = 0; stopAt < all.size(); ++stopAt) {
    SCOPED_TRACE(all[stopAt]);
    auto a = MakeFighter("A"), b = MakeFighter("B");
    std::unique_ptr<Fight> fight;
    std::vector<std::string> seen;
    auto note = [&](const std::string& what) {
      seen.push_back(what);
      // Destroys the fight while its own Step is still running further up the call stack, so Step
      // may not touch its members after a handler returns.
      if (what == all[stopAt]) fight.reset();
    };
    FightEvents events;
    events.onMoveStart = [&](int, const MoveInfo&) { note("move"); };
    events.onRoundEnd = [&](FighterInfo*, FighterInfo*) { note("round"); };
    events.onGameEnd = [&](FighterInfo*, FighterInfo*) { note("end"); };
    std::string error;
    fight = Fight::Create(HumanSetup(*a, *b, 60, 1), events, error);
    StepUntilFighting(*fight);
    fight->PushInput(1, FightInput::Press(ButtonPress::Button1));
    // Queued together with the button press so that a single Step raises all three events, each of
    // which gets its turn as the one that destroys the fight.
    b->currentLifePoints = 0;  // a move, the round and the game all in one step
    fight->Step();
    EXPECT_FALSE(fight);
    // The list must end with the event that destroyed the fight: for stopAt 1 it is "move",
    // "round", and "end" is not raised any more.
    EXPECT_EQ(seen, std::vector<std::string>(all.begin(), all.begin() + stopAt + 1));
  }
}

TEST(FightRoundsTest, LifeSetToZeroBetweenStepsKnocksOutAtTheNextStep) {
  auto a = MakeFighter("A"), b = MakeFighter("B");
  EventLog log;
  auto fight = MakeFight(HumanSetup(*a, *b, 60, 1), &log);
  StepUntilFighting(*fight);
  StepTimes(*fight, 20);
  b->currentLifePoints = 0;
  fight->Step();
  // No move appears in the log, so the round was ended by the life value alone and not by a blow.
  EXPECT_EQ(log.What(), (std::vector<std::string>{"begin A B", "round A B", "end A B"}));
  EXPECT_EQ(fight->Rounds().at(0).ending, RoundEnding::KnockOut);
}

// Time over goes to the larger share of life left, not the larger number.
TEST(FightRoundsTest, TimeOverGoesToTheHigherLifeRatioAndATieIsADraw) {
  struct Case {
    int lifeA, lifeB;
    float leftA, leftB;
    int winner;
  };
  // In the first case player 1 has more life left, 850 against 360, but the smaller share, so
  // player 2 wins. In the last, 800 / 1000 and 400 / 500 are both 0.8, which makes winner 0, a
  // draw.
  const Case cases[] = {
      {1000, 400, 850, 360, 2},  // 0.85 against 0.9
      {1000, 400, 950, 360, 1},
      {1000, 500, 800, 400, 0},  // equal shares
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.winner);
    auto a = MakeFighter("A", c.lifeA), b = MakeFighter("B", c.lifeB);
    EventLog log;
    auto fight = MakeFight(HumanSetup(*a, *b, 2, 1), &log);
    StepUntilFighting(*fight);
    // StepUntilFighting stops before any round time has been used, so the steps counted from here
    // are the full 2 * 60 = 120.
    const std::int64_t fightingFrom = fight->State().step;
    a->currentLifePoints = c.leftA;
    b->currentLifePoints = c.leftB;
    while (log.Count("round") == 0) fight->Step();
    EXPECT_EQ(log.entries.back().step - fightingFrom, 2 * 60) << "the round lasts the round time";
    const RoundResult& round = fight->Rounds().at(0);
    EXPECT_EQ(round.ending, RoundEnding::TimeOver);
    EXPECT_EQ(round.winner, c.winner);
    EXPECT_EQ(round.steps, 120);
    EXPECT_EQ(fight->Winner(), c.winner);
    // Indexed by the winner's number, with 0 for the draw, where the log names neither fighter.
    const std::string names[] = {"none none", "A B", "B A"};
    EXPECT_EQ(log.What().back(), "end " + names[c.winner]);
  }
}

TEST(FightRoundsTest, DrawnRoundsScoreNothingAndTheFightStopsAtItsMostRounds) {
  auto a = MakeFighter("A"), b = MakeFighter("B");
  EventLog log;
  auto fight = MakeFight(HumanSetup(*a, *b, 1, 3), &log);
  // Three rounds to win give at most 2 * 3 - 1 = 5, the longest match in which one side wins by
  // the last round. Draws do not extend it.
  EXPECT_EQ(fight->MaxRounds(), 5);
  // The count keeps a fight that fails to finish from hanging the test.
  int guard = 0;
  while (!fight->IsOver() && ++guard < 100000) fight->Step();
  EXPECT_EQ(log.Count("round none none"), 5);
  EXPECT_EQ(log.What().back(), "end none none");
  EXPECT_EQ(fight->Winner(), 0);
  EXPECT_EQ(fight->WinnerCharacter(), nullptr);
  // Intro and pause of every round, and one second of fighting each.
  EXPECT_EQ(fight->State().step, 5 * (60 + 60) + 4 * 90);
}

TEST(FightRoundsTest, AWinnerNeedsTheConfiguredRoundsToWin) {
  for (int roundsToWin : {1, 3}) {
    SCOPED_TRACE(roundsToWin);
    auto a = MakeFighter("A"), b = MakeFighter("B");
    auto fight = MakeFight(HumanSetup(*a, *b, 60, roundsToWin));
    for (int round = 1; round <= roundsToWin; ++round) {
      // From the second round on this also steps through the pause and the intro in between.
      StepUntilFighting(*fight);
      EXPECT_FALSE(fight->IsOver());
      b->currentLifePoints = 0;
      fight->Step();
    }
    EXPECT_TRUE(fight->IsOver());
    // Player 1 wins each round in a row, so the fight must stop at the deciding one and not play
    // on to its most rounds.
    EXPECT_EQ(static_cast<int>(fight->Rounds().size()), roundsToWin);
    EXPECT_EQ(fight->State().fighters[0].roundsWon, roundsToWin);
    EXPECT_EQ(fight->Winner(), 1);
  }
}

TEST(FightRoundsTest, TheTimerCountsDownInWholeSecondsWhileFighting) {
  auto a = MakeFighter("A"), b = MakeFighter("B");
  auto fight = MakeFight(HumanSetup(*a, *b, 10, 1));
  fight->Step();
  EXPECT_EQ(fight->State().phase, FightPhase::RoundIntro);
  EXPECT_EQ(fight->State().timerSeconds, 10);
  // The first step already counts as part of the intro, so 59 of the 60 are left.
  EXPECT_EQ(fight->State().pauseSteps, kIntroSteps - 1);
  StepTimes(*fight, kIntroSteps - 1);
  EXPECT_EQ(fight->State().phase, FightPhase::Fighting);
  EXPECT_EQ(fight->State().pauseSteps, 0);
  fight->Step();
  // The round has 10 * 60 = 600 steps and the first fighting step uses one of them.
  EXPECT_EQ(fight->State().remainingSteps, 599);
  // The display rounds up: 599 steps still show 10, and 9 appears only when 540 are left. In the
  // same way the last 60 steps show 1.
  EXPECT_EQ(fight->State().timerSeconds, 10);
  StepTimes(*fight, 59);
  EXPECT_EQ(fight->State().timerSeconds, 9);
  StepTimes(*fight, 60 * 8);
  EXPECT_EQ(fight->State().timerSeconds, 1);
}

TEST(FightComputerTest, ComputerSidesIgnoreTheirQueueAndFightsRepeatFromTheSeed) {
  auto trace = [](std::uint64_t seed, bool typeIntoQueue) {
    auto a = MakeFighter("A"), b = MakeFighter("B", 900, 4.4f);
    FightSetup setup = HumanSetup(*a, *b);
    for (FighterSetup& player : setup.players) player.isCpu = true;
    setup.players[1].difficulty.attackChance = 0.7f;
    setup.seed = seed;
    EventLog log;
    auto fight = MakeFight(setup, &log);
    std::vector<float> values;
    while (!fight->IsOver()) {
      // Player 1 is a computer here, so this hold must change nothing; the run is later compared
      // with one that pushed no input.
      if (typeIntoQueue) fight->PushInput(1, FightInput::Hold(FightDirection::Back));
      fight->Step();
      const FightState s = fight->State();
      // Recorded after every step, so two fights count as equal only if they agree throughout and
      // not just in their result.
      values.insert(values.end(), {s.fighters[0].x, s.fighters[1].x, s.fighters[0].life, s.fighters[1].life,
                                   s.fighters[0].gauge, s.fighters[1].gauge});
    }
    // Guards against a fight in which one side did nothing, where equal traces would say little.
    EXPECT_GT(log.Count("move 1"), 0);
    EXPECT_GT(log.Count("move 2"), 0);
    return values;
  };
  const auto first = trace(42, false);
  EXPECT_EQ(trace(42, true), first);
  bool anotherSeedDiffers = false;
  // Tries up to four other seeds and stops at the first that differs, since a single seed that
  // happened to give the same fight would not be wrong.
  for (std::uint64_t seed = 43; seed < 47 && !anotherSeedDiffers; ++seed) anotherSeedDiffers = trace(seed, false) != first;
  EXPECT_TRUE(anotherSeedDiffers);
}

TEST(FightComputerTest, GuardingAllRoundLosesToAComputerOnTime) {
  auto a = MakeFighter("A"), b = MakeFighter("B");
  FightSetup setup = HumanSetup(*a, *b, 15, 1);
  setup.players[0].isCpu = true;
  setup.players[0].difficulty = AIDifficultySettings{AIDifficultyLevel::Hard, 0.3f, 0.6f, 0.45f, 0.3f};
  auto fight = MakeFight(setup);
  StepUntilFighting(*fight);
  // Pushed once and held to the end, so player 2 does nothing but block.
  fight->PushInput(2, FightInput::Hold(FightDirection::Guard));
  while (!fight->IsOver()) fight->Step();
  const RoundResult& round = fight->Rounds().at(0);
  EXPECT_EQ(round.ending, RoundEnding::TimeOver);
  EXPECT_EQ(round.winner, 1);
  // Blocked hits still take their small share, so guarding alone leaves player 2 with less life
  // than the untouched computer when time runs out.
  EXPECT_LT(round.lifeLeft[1], 1000);
  EXPECT_EQ(round.lifeLeft[0], 1000);
}

TEST(FightComputerTest, FightersStayInTheArenaAndApartWhateverTheComputersDo) {
  auto a = MakeFighter("A", 1000, 4.9f), b = MakeFighter("B", 1000, 3.6f);
  for (std::uint64_t seed = 1; seed <= 4; ++seed) {
    FightSetup setup = HumanSetup(*a, *b);
    // A small arena, so the fighters meet each other and the walls often.
    setup.stageWidth = 6;
    for (FighterSetup& player : setup.players) player.isCpu = true;
    // Without a reaction time player 1 may decide at once, which puts more pressure on the limits
    // checked below.
    setup.players[0].difficulty.reactionSeconds = 0;
    setup.seed = seed;
    auto fight = MakeFight(setup);
    while (!fight->IsOver()) {
      fight->Step();
      const FightState s = fight->State();
      for (const FighterState& f : s.fighters) {
        ASSERT_GE(f.x, Fight::kWallMargin - 1e-4f);
        ASSERT_LE(f.x, s.stageWidth - Fight::kWallMargin + 1e-4f);
        ASSERT_GE(f.life, 0);
        ASSERT_LE(f.gauge, f.maxGauge);
      }
      // The bodies may touch but not overlap; the tolerance covers float rounding when they stand
      // exactly one body width apart.
      ASSERT_GE(Gap(s), Fight::kBodyWidth - 1e-4f);
    }
  }
}

}  // namespace
}  // namespace brawlnova
