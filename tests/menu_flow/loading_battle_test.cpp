/*
 * Checks the pre-battle screen and, at the end, the stage selection that comes before it. ShowFor
 * writes mode, fighters, indices and stage into the shared config and FightHub state, then opens
 * the screen without a fade. From there the tests either answer the difficulty question or let the
 * delay run, and StepsUntilFight measures in frames when the fight begins. A stored flag decides
 * whether the question appears, so tests set it before calling ShowFor when they want it skipped.
 */
#include <gtest/gtest.h>

#include "framework/services.h"
#include "shops/character_selection_control.h"
#include "screens/loading_battle_screen.h"
#include "menu_flow/menu_flow_support.h"

namespace brawlnova {
namespace {

using testing::MenuFlowTest;

constexpr const char* kScreen = "LoadingBattleScreen";

class LoadingBattleTest : public MenuFlowTest {
 protected:
  // Two fighters and a stage chosen, then the pre-battle screen at once.
  void ShowFor(GameMode mode) {
    FightHub::gameMode() = mode;
    auto& fighters = config().characters;
    config().player1Character = fighters[2].get();
    config().player2Character = fighters[5].get();
    // The selection screen is bypassed, so the index on each fighter and the one in FightHub are
    // set by hand. They must agree with the two pointers: change 2 or 5 in one place and it has to
    // change in all three.
    fighters[2]->characterIndex = 2;
    fighters[5]->characterIndex = 5;
    FightHub::p1CharacterIndex() = 2;
    FightHub::p2CharacterIndex() = 5;
    FightHub::SetStage(&config().stages[1]);
    FightHub::StartLoadingBattleScreen(0);
    // The 0 passed above means no fade, so the screen is already current here without a frame.
    ASSERT_EQ(h.ScreenName(), kScreen);
  }
  bool PanelShown() { return h.IsActive(std::string(kScreen) + "/DifficultySelectionPanel"); }
  std::string Button(const char* name, const char* label) {
    return h.Label(std::string(kScreen) + "/DifficultySelectionPanel/" + name + "/" + label);
  }
  // Steps until the fight starts; -1 when it does not within `limit` steps.
  int StepsUntilFight(int limit) {
    // Counting starts at 1 so that the result includes the frame in which the fight starts: a
    // fight that begins in the very next frame gives 1. A fight already running also gives 1, so
    // callers must end the previous one first.
    for (int i = 1; i <= limit; ++i) {
      h.Frame();
      if (FightRunning()) return i;
    }
    return -1;
  }
};

TEST_F(LoadingBattleTest, FirstVersusVisitAsksForTheDifficultyThenFightsThreeSecondsAfterTheChoice) {
  variables().bonusExp = {0, 25, 40};
  // Set to true beforehand, so that the false expected below proves that opening the screen clears
  // it.
  FightHub::alreadyGetCoin() = true;
  ShowFor(GameMode::VersusMode);
  EXPECT_FALSE(FightHub::alreadyGetCoin()) << "a new fight begins";
  EXPECT_TRUE(h.Logged("canvas"));
  EXPECT_EQ(h.screen()->canvas->renderMode, Canvas::RenderMode::Camera);
  EXPECT_EQ(h.Label(std::string(kScreen) + "/Player1/Name"), config().characters[2]->characterName);
  EXPECT_EQ(h.Label(std::string(kScreen) + "/Player2/Name"), config().characters[5]->characterName);
  auto* control = h.screen()->node().GetComponent<CharacterSelectionControl>();
  ASSERT_NE(control->p1Model, nullptr);
  // Compares the model that the preview holds with the one configured for the fighter, so swapped
  // players would be caught.
  EXPECT_EQ(control->p1Model->GetComponent<PreviewModel>()->model, config().characters[2]->characterModel);
  EXPECT_EQ(control->p2Model->GetComponent<PreviewModel>()->model, config().characters[5]->characterModel);

  EXPECT_TRUE(PanelShown());
  EXPECT_FALSE(h.IsActive(std::string(kScreen) + "/Stage"));
  EXPECT_FALSE(h.IsActive(std::string(kScreen) + "/LoadingText"));
  EXPECT_EQ(Button("EasyButton", "difficultyText"), "Easy");
  EXPECT_EQ(Button("NormalButton", "difficultyText"), "Normal");
  EXPECT_EQ(Button("HardButton", "difficultyText"), "Hard");
  EXPECT_EQ(Button("EasyButton", "bonusText"), "(+0% EXP)");
  EXPECT_EQ(Button("NormalButton", "bonusText"), "(+25% EXP)");
  EXPECT_EQ(Button("HardButton", "bonusText"), "(+40% EXP)");
  EXPECT_TRUE(h.Logged("difficult: Hard bonus: (+40% EXP)"));
  // 400 frames are more than twice the 180 of the normal delay, so a countdown running behind the
  // panel would show.
  EXPECT_EQ(StepsUntilFight(400), -1) << "no fight while the question is open";

  // Keys answer too: Normal is highlighted first, right moves to Hard.
  h.Press(MenuKey::Right);
  h.Press(MenuKey::Confirm);
  // This frame already counts towards the delay, which is why 179 more are expected below: 1 + 179
  // = 180, or 3 s.
  h.Frame();
  EXPECT_EQ(Prefs().GetInt(variables().gameDifficultyKey), 2);
  EXPECT_EQ(Prefs().GetInt(variables().selectDifficultyForTheFirstTimeKey), 1);
  EXPECT_EQ(config().aiOptions.selectedDifficultyLevel, AIDifficultyLevel::Hard);
  EXPECT_TRUE(h.Logged("select difficulty: Hard"));
  EXPECT_FALSE(PanelShown());
  EXPECT_TRUE(h.IsActive(std::string(kScreen) + "/Stage"));
  EXPECT_EQ(h.Label(std::string(kScreen) + "/Stage/Name"), config().stages[1].stageName);
  EXPECT_EQ(h.Find(std::string(kScreen) + "/Stage/Screenshot")->GetComponent<Image>()->sprite,
            config().stages[1].screenshot);
  EXPECT_EQ(StepsUntilFight(400), 179) << "3 s at 60 steps a second, the step of the press included";
}

// Runs each case on the same harness with the flag set anew. The expected flag afterwards tells
// the modes apart: the championship skips the question without marking it as answered.
TEST_F(LoadingBattleTest, LaterVisitsFightWithoutAskingAndTheChampionshipNeverAsks) {
  struct Case {
    const char* name;
    GameMode mode;
    bool chosenBefore;
    bool flagAfter;
  };
  // The championship row has to stay last, because the check after the loop needs the flag it
  // leaves at 0.
  for (const Case& c : {Case{"second versus visit", GameMode::VersusMode, true, true},
                        Case{"league after a choice", GameMode::LeagueMode, true, true},
                        Case{"story after a choice", GameMode::StoryMode, true, true},
                        Case{"first championship visit", GameMode::ChampionshipMode, false, false}}) {
    SCOPED_TRACE(c.name);
    Prefs().SetInt(variables().selectDifficultyForTheFirstTimeKey, c.chosenBefore ? 1 : 0);
    ShowFor(c.mode);
    EXPECT_FALSE(PanelShown());
    EXPECT_TRUE(h.IsActive(std::string(kScreen) + "/Stage"));
    EXPECT_TRUE(h.IsActive(std::string(kScreen) + "/LoadingText"));
    EXPECT_EQ(h.Find(std::string(kScreen) + "/Stage/Screenshot")->GetComponent<Animator>()->enabled(),
              c.mode != GameMode::StoryMode)
        << "the stage picture moves in every mode but the story";
    // No question is answered here, so no frame is used up beforehand and the full 180 are
    // counted.
    EXPECT_EQ(StepsUntilFight(400), 180);
    EXPECT_EQ(Prefs().GetInt(variables().selectDifficultyForTheFirstTimeKey), c.flagAfter ? 1 : 0);
    // Ends the fight before the next case; otherwise StepsUntilFight would see it still running
    // and return 1.
    FightHub::EndGame();
  }
  // After the championship, the next visit in another mode asks.
  ShowFor(GameMode::VersusMode);
  EXPECT_TRUE(PanelShown());
}

TEST_F(LoadingBattleTest, UnknownDifficultyTextsChooseEasyAndAMissingPlayerGetsNoModel) {
  // Starts from Hard so that the 0 expected below can only come from the callback.
  Prefs().SetInt(variables().gameDifficultyKey, 2);
  ShowFor(GameMode::VersusMode);
  auto* screen = dynamic_cast<DefaultLoadingBattleScreen*>(h.screen());
  // Called directly, since the texts on the real buttons cannot produce an unknown difficulty.
  screen->DifficultySelectionButtonCallback("impossible");
  EXPECT_EQ(Prefs().GetInt(variables().gameDifficultyKey), 0);
  EXPECT_EQ(config().aiOptions.selectedDifficultyLevel, AIDifficultyLevel::Easy);
  FightHub::EndGame();

  config().player2Character = nullptr;
  FightHub::gameMode() = GameMode::VersusMode;
  // ShowFor is not used here because it would set player 2 again. The screen has to open with the
  // fighter missing and still build the model of player 1.
  FightHub::StartLoadingBattleScreen(0);
  auto* control = h.screen()->node().GetComponent<CharacterSelectionControl>();
  EXPECT_NE(control->p1Model, nullptr);
  EXPECT_EQ(control->p2Model, nullptr);
  EXPECT_EQ(h.Label(std::string(kScreen) + "/Player2/Name"), "");
}

TEST_F(LoadingBattleTest, LeavingBeforeTheDelayStartsNoFight) {
  Prefs().SetInt(variables().selectDifficultyForTheFirstTimeKey, 1);
  ShowFor(GameMode::VersusMode);
  // Leaves after 60 of the 180 frames. The 300 counted afterwards go well past the remaining 120,
  // so a start that outlived its screen would be noticed.
  h.Frames(60);
  FightHub::StartMainMenuScreen(0);
  EXPECT_EQ(StepsUntilFight(300), -1);
  EXPECT_EQ(h.ScreenName(), "MainMenuScreen");
}

}  // namespace
}  // namespace brawlnova

namespace brawlnova {
namespace {

// Stands in a second unnamed namespace of the same source file, which is the same namespace as
// above, so the fixture is visible here. It repeats the setup of ShowFor because that helper goes
// on to the loading screen, while this test stops at the stage choice.
TEST_F(LoadingBattleTest, TheStageChoicePreviewsBothFightersAndOpensOnTheFirstStage) {
  FightHub::StartPlayerVersusCpu();
  config().player1Character = config().characters[2].get();
  config().player2Character = config().characters[5].get();
  config().characters[2]->characterIndex = 2;
  config().characters[5]->characterIndex = 5;
  FightHub::p1CharacterIndex() = 2;
  FightHub::p2CharacterIndex() = 5;
  FightHub::StartStageSelectionScreen(0);
  auto* screen = dynamic_cast<DefaultStageSelectionScreen*>(h.screen());
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(h.Logged("canvas"));
  // The hover index and the stage name are set on opening, before any key or frame.
  EXPECT_EQ(screen->stageHoverIndex, 0);
  EXPECT_EQ(h.Label("StageSelectionScreen/StageName"), config().stages[0].stageName);
  EXPECT_EQ(h.Label("StageSelectionScreen/NamePlayer1"), config().characters[2]->characterName);
  EXPECT_EQ(h.Label("StageSelectionScreen/NamePlayer2"), config().characters[5]->characterName);
  auto* control = screen->node().GetComponent<CharacterSelectionControl>();
  ASSERT_NE(control->p1Model, nullptr);
  ASSERT_NE(control->p2Model, nullptr);
  EXPECT_EQ(control->p2Model->GetComponent<PreviewModel>()->model, config().characters[5]->characterModel);
}

}  // namespace
}  // namespace brawlnova
