// The rollback sync test and training mode's tools: the dummy, the frame
// meters with the frame advantage, the input history and the refill.
#include <gtest/gtest.h>

#include "bridge/global_info.h"
#include "framework/fight/fight.h"
#include "framework/fight/replay.h"
#include "framework/fight/sync_test.h"
#include "framework/fight_hub.h"
#include "framework/game.h"
#include "framework/stock/battle_gui.h"
#include "framework/stock/training_tools.h"
#include "support/game_harness.h"

namespace brawlnova::testing {
namespace {

// Two human sides on the configured fighters, at their configured values.
class HumanFightTest : public GameTest {
 protected:
  std::unique_ptr<Fight> MakeFight(FightEvents events = {}) {
    GlobalInfo& config = FightHub::config();
    FightSetup setup;
    setup.players[0].character = config.characters[0].get();
    setup.players[1].character = config.characters[1].get();
    setup.stageWidth = config.stages[0].width;
    setup.seed = 7;
    std::string error;
    auto fight = Fight::Create(setup, std::move(events), error);
    EXPECT_TRUE(fight) << error;
    return fight;
  }
  // Steps until the fighting starts.
  void ToFighting(Fight& fight) {
    while (fight.State().phase != FightPhase::Fighting) fight.Step();
  }
};

TEST_F(HumanFightTest, TheSyncTestReportsTheStepAndTheFieldsThatDiffer) {
  auto fight = MakeFight();
  bool resimulating = false;
  // Deterministic inputs agree on every rollback.
  const auto same = [](Fight& f, std::int64_t step) {
    if (step % 40 == 0) f.PushInput(1, FightInput::Press(ButtonPress::Button1));
    if (step % 70 == 0) f.PushInput(2, FightInput::Hold(FightDirection::Forward));
  };
  SyncReport report = RunRollbackSyncTest(*fight, same, resimulating, 600);
  EXPECT_TRUE(report.ok) << report.message;
  EXPECT_EQ(report.steps, 600);
  EXPECT_EQ(report.rollbacks, 600 - kRollbackSteps);

  // An input that only the re-simulation sees is caught at the step after it.
  fight = MakeFight();
  const auto drifting = [&resimulating](Fight& f, std::int64_t step) {
    if (resimulating && step == 200) f.PushInput(1, FightInput::Hold(FightDirection::Forward));
  };
  report = RunRollbackSyncTest(*fight, drifting, resimulating, 600);
  EXPECT_FALSE(report.ok);
  EXPECT_EQ(report.badStep, 201);
  ASSERT_FALSE(report.fields.empty());
  EXPECT_NE(report.fields.front().find("fighters[0]"), std::string::npos) << report.fields.front();
  EXPECT_NE(report.message.find("step 201"), std::string::npos) << report.message;
}

TEST_F(HumanFightTest, TheFrameMeterShowsAnExchangeAndTheAdvantageOnAHitAndOnABlock) {
  GlobalInfo& config = FightHub::config();
  const MoveInfo& jab = config.characters[0]->moves[0].attackMoves.at(0);
  struct Case {
    bool guard;
    FrameKind defender;
  };
  std::optional<int> advantage[2];
  for (const Case& c : {Case{false, FrameKind::HitStun}, Case{true, FrameKind::BlockStun}}) {
    SCOPED_TRACE(c.guard ? "blocked" : "hit");
    auto fight = MakeFight();
    TrainingTools tools;
    ToFighting(*fight);
    // Close enough for the jab to land.
    fight->PushInput(1, FightInput::Hold(FightDirection::Forward));
    while (fight->State().stageWidth > 0 &&
           std::fabs(fight->State().fighters[0].x - fight->State().fighters[1].x) - Fight::kBodyWidth > jab.range / 2) {
      fight->Step();
    }
    fight->PushInput(1, FightInput::Hold(FightDirection::Neutral));
    if (c.guard) fight->PushInput(2, FightInput::Hold(FightDirection::Guard));
    fight->Step();
    fight->PushInput(1, FightInput::Press(ButtonPress::Button1));
    int ended = 0;
    for (int i = 0; i < 200; ++i) {
      fight->Step();
      ended += tools.AfterStep(*fight) ? 1 : 0;
    }
    EXPECT_EQ(ended, 1) << "one exchange";
    const auto& frames = tools.exchange().frames;
    ASSERT_GE(frames[0].size(), static_cast<size_t>(jab.startUpFrames + 1));
    for (int i = 0; i < jab.startUpFrames; ++i) EXPECT_EQ(frames[0][static_cast<size_t>(i)], FrameKind::StartUp) << i;
    EXPECT_EQ(frames[0][static_cast<size_t>(jab.startUpFrames)], FrameKind::Active);
    EXPECT_NE(std::find(frames[1].begin(), frames[1].end(), c.defender), frames[1].end());
    ASSERT_TRUE(tools.exchange().advantage);
    advantage[c.guard ? 1 : 0] = tools.exchange().advantage;
  }
  // A hit stuns longer than a block: the attacker is further ahead after it.
  EXPECT_GT(*advantage[0], *advantage[1]);

  // A jab thrown at nothing: the attacker is behind by the whole move, the dummy having
  // been free all along.
  auto fight = MakeFight();
  TrainingTools tools;
  ToFighting(*fight);
  fight->PushInput(1, FightInput::Press(ButtonPress::Button1));
  int ended = 0;
  for (int i = 0; i < 200; ++i) {
    fight->Step();
    ended += tools.AfterStep(*fight) ? 1 : 0;
  }
  ASSERT_EQ(ended, 1);
  ASSERT_TRUE(tools.exchange().advantage);
  EXPECT_EQ(*tools.exchange().advantage, -static_cast<int>(tools.exchange().frames[0].size()));
}

TEST_F(HumanFightTest, TheDummyGuardsAfterTheFirstHitAndPlaysBackARecording) {
  TrainingTools tools;
  auto fight = MakeFight();
  ToFighting(*fight);
  const std::vector<AIDifficultySettings> levels = FightHub::config().aiOptions.difficultySettings;
  EXPECT_FALSE(tools.NextMode(levels));  // guard all
  EXPECT_EQ(tools.DummyInputs(*fight), std::vector<FightInput>{FightInput::Hold(FightDirection::Guard)});
  EXPECT_TRUE(tools.DummyInputs(*fight).empty()) << "the guard is held, not sent again";
  EXPECT_FALSE(tools.NextMode(levels));
  ASSERT_EQ(tools.mode(), DummyMode::GuardAfterFirstHit);
  EXPECT_EQ(tools.DummyInputs(*fight), std::vector<FightInput>{FightInput::Hold(FightDirection::Neutral)});

  // Every computer level the asset configures, then the recording.
  EXPECT_TRUE(tools.NextMode(levels)) << "the dummy becomes the computer";
  int computerLevels = 1;
  while (!tools.NextMode(levels)) ++computerLevels;
  EXPECT_EQ(computerLevels, static_cast<int>(levels.size()));
  ASSERT_EQ(tools.mode(), DummyMode::Record);
  const std::vector<std::pair<int, FightInput>> played = {{0, FightInput::Hold(FightDirection::Forward)},
                                                           {5, FightInput::Press(ButtonPress::Button2)},
                                                           {9, FightInput::Hold(FightDirection::Back)}};
  for (int step = 0, next = 0; step < 12; ++step) {
    while (next < 3 && played[static_cast<size_t>(next)].first == step) tools.PlayerInput(played[static_cast<size_t>(next++)].second, *fight);
    tools.DummyInputs(*fight);
    fight->Step();
  }
  EXPECT_EQ(tools.HistoryText(), "→ I ←");
  EXPECT_FALSE(tools.NextMode(levels));
  ASSERT_EQ(tools.mode(), DummyMode::PlayBack);
  // The dummy plays the same inputs at the same distances in steps, from a standing start.
  std::vector<std::pair<int, FightInput>> replayed;
  for (int step = 0; step < 12; ++step) {
    for (const FightInput& input : tools.DummyInputs(*fight)) replayed.emplace_back(step, input);
  }
  ASSERT_EQ(replayed.size(), 4u);
  EXPECT_EQ(replayed[0], (std::pair{0, FightInput::Hold(FightDirection::Neutral)}));
  EXPECT_EQ(std::vector(replayed.begin() + 1, replayed.end()), played);
}

// Training through the screens: the tools are shown, the dummy's button and key
// change it, and life and gauge refill once an exchange is over.
TEST(TrainingRoom, TheFightAgainstTheDummyRefillsAfterEachExchange) {
  GameHarness h;
  GlobalInfo& config = FightHub::config();
  config.player1Character = config.characters[0].get();
  config.player2Character = config.characters[1].get();
  config.selectedStage = &config.stages[0];
  FightHub::gameMode() = GameMode::TrainingRoom;
  FightHub::StartGame(0);
  h.Frames(3);
  BattleGUI* gui = CurrentBattleGUI();
  ASSERT_NE(gui, nullptr);
  ASSERT_NE(gui->training(), nullptr);
  EXPECT_TRUE(h.IsActive("BattleGUI/TrainingTools"));
  EXPECT_FALSE(h.IsActive("BattleGUI/KeyLegend"));
  EXPECT_FALSE(gui->fight()->Setup().players[1].isCpu) << "a dummy, not the computer";
  EXPECT_EQ(h.Label("BattleGUI/TrainingTools/DummyButton/Label"), "Dummy (T): stand");
  ASSERT_TRUE(h.Click("BattleGUI/TrainingTools/DummyButton"));
  InputEvent key;  // the T key
  key.kind = InputEvent::Kind::Action;
  key.action = kActionButtons;
  h.engine().PushInput(key);
  h.Frame();
  EXPECT_EQ(h.Label("BattleGUI/TrainingTools/DummyButton/Label"), "Dummy (T): guard after a hit");

  while (gui->fight()->State().phase != FightPhase::Fighting) h.Frame();
  // Walk in and jab until a hit lands, then wait for the exchange to settle.
  gui->HoldDirection(1);
  FighterInfo& dummy = *gui->player2.character;
  for (int i = 0; i < 600 && dummy.currentLifePoints >= dummy.lifePoints; ++i) {
    if (i % 30 == 0) gui->PressButton(1);
    h.Frame();
  }
  ASSERT_LT(dummy.currentLifePoints, dummy.lifePoints) << "no hit landed";
  gui->HoldDirection(2);
  for (int i = 0; i < 120 && dummy.currentLifePoints < dummy.lifePoints; ++i) h.Frame();
  EXPECT_EQ(dummy.currentLifePoints, dummy.lifePoints) << "refilled after the exchange";
  EXPECT_EQ(gui->player1.character->currentGaugePoints, gui->player1.character->maxGaugePoints);
  EXPECT_FALSE(h.Label("BattleGUI/TrainingTools/Bottom/P1Advantage").empty());
  EXPECT_NE(h.Label("BattleGUI/TrainingTools/Bottom/InputHistory").find("→"), std::string::npos);
  EXPECT_EQ(h.Label("BattleGUI/Timer"), "∞");
  // The session replays as it was played, refills included.
  const Replay replay = gui->recorder().Finish(*gui->fight());
  std::string error;
  auto playback = ReplayPlayback::Create(replay, *h.game().config, error);
  ASSERT_TRUE(playback) << error;
  FightEvents events;
  events.onGameBegin = [&](FighterInfo&, FighterInfo&, const StageOptions*) { playback->ApplyAtGameBegin(); };
  auto again = Fight::Create(playback->Setup(), std::move(events), error);
  ASSERT_TRUE(again) << error;
  while (again->State().step < replay.steps) {
    playback->BeforeStep(*again);
    again->Step();
    playback->AfterStep(*again);
  }
  EXPECT_EQ(playback->firstMismatch(), -1);
  playback->BeforeStep(*again);  // what was queued after the last step
  EXPECT_EQ(again->Hash(), replay.finalHash);

  // The computer as the dummy: the fight starts again with the computer on player 2.
  ASSERT_TRUE(h.Click("BattleGUI/TrainingTools/DummyButton"));
  h.Frame();
  EXPECT_TRUE(gui->fight()->Setup().players[1].isCpu);
  EXPECT_EQ(h.Label("BattleGUI/TrainingTools/DummyButton/Label"), "Dummy (T): computer level 1");
}

}  // namespace
}  // namespace brawlnova::testing
