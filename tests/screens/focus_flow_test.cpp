// Where the highlight goes as panels open and close and screens fade, played with
// keys as a player would: Enter must always press something the player can see.
#include "fight_outcome_flow/flow_fixture.h"
#include "bridge/global_info.h"
#include "framework/story_mode_info.h"
#include "platform/ui/event_system.h"
#include "progression/exp_and_coin_configs.h"

namespace brawlnova::testing {
namespace {

class FocusFlowTest : public FlowTest {
 protected:
  void SetUp() override {
    ClickOn("IntroScreen", "StartButton");
    ASSERT_TRUE(WaitFor("MainMenuScreen"));
    if (h.IsActive("MainMenuScreen/LanguageSelectionPanel")) {
      ASSERT_TRUE(h.Click("MainMenuScreen/LanguageSelectionPanel/EnglishButton"));
    }
    h.Frames(2);
  }
  Selectable* Current() { return h.engine().eventSystem ? h.engine().eventSystem->selected() : nullptr; }
  // The highlighted control's path below the current screen, empty when nothing is highlighted.
  std::string Highlighted() {
    Selectable* s = Current();
    if (!s) return "";
    std::string path;
    for (const Node* n = &s->node(); n && n != &h.screen()->node(); n = n->parent()) {
      path = path.empty() ? n->name() : n->name() + "/" + path;
    }
    return path;
  }
  void Key(MenuKey key, int frames = 2) {
    h.Press(key);
    h.Frames(frames);
  }
  // The highlight is on a control the player sees and can press.
  void ExpectVisibleHighlight() {
    Selectable* s = Current();
    ASSERT_NE(s, nullptr) << "nothing is highlighted on " << h.ScreenName();
    EXPECT_TRUE(EventSystem::IsShown(*s)) << Highlighted() << " is hidden or disabled";
  }
  // Highlights a control of the current screen (as the arrows would) and presses Enter on it.
  void EnterOn(const std::string& path) {
    Node* node = h.Find(h.ScreenName() + "/" + path);
    ASSERT_NE(node, nullptr) << path;
    h.engine().eventSystem->SetSelected(node->GetComponent<Selectable>());
    Key(MenuKey::Confirm);
  }
  void ShowStoryContinue() {
    FightHub::gameMode() = GameMode::StoryMode;
    FightHub::StartStoryModeContinueScreen(0);
    ASSERT_TRUE(WaitFor("StoryModeContinueScreen"));
    h.Frames(2);
  }
};

TEST_F(FocusFlowTest, TheStoryContinueQuestionsStartOnGoingOnAndEnterAfterTheVideoRepeatsTheFight) {
  // The paid question: Enter pays and fights again rather than giving up.
  FightHub::storyMode().continueByWatchingVideo = true;
  ShowStoryContinue();
  EXPECT_EQ(Highlighted(), "AskCoinPanel/YesButton");

  // The video question: watch it, then Enter on "You've finished watching a video".
  FillAdverts();
  FightHub::storyMode().continueByWatchingVideo = false;
  ShowStoryContinue();
  ASSERT_TRUE(h.IsActive("StoryModeContinueScreen/AskVideoPanel"));
  ASSERT_TRUE(h.Click("StoryModeContinueScreen/AskVideoPanel/VideoButton"));
  ASSERT_TRUE(h.AnswerRewardedVideo(true));
  h.Frames(2);
  ASSERT_TRUE(h.IsActive("StoryModeContinueScreen/FinishVideoPanel"));
  EXPECT_EQ(Highlighted(), "FinishVideoPanel/ContinueButton");
  Key(MenuKey::Confirm);
  h.RunFor(2.5);
  EXPECT_NE(h.ScreenName(), "StoryModeGameOverScreen") << "Enter pressed the No behind the panel";
  EXPECT_NE(h.ScreenName(), "StoryModeContinueScreen") << "Enter did not fight again";
}

TEST_F(FocusFlowTest, KeysPressedDuringAFadeActOnTheComingScreen) {
  // Leaving the credits fades out for a second; Down and Enter pressed meanwhile
  // move the menu's highlight from League Mode to Versus and press it.
  FightHub::StartCreditsScreen(0);
  h.Frames(3);
  FightHub::StartMainMenuScreen(2);
  h.RunFor(0.3);
  ASSERT_EQ(h.ScreenName(), "CreditsScreen") << "still fading out";

  h.Press(MenuKey::Down);
  h.Frame();
  h.Press(MenuKey::Confirm);
  h.RunFor(2);
  EXPECT_EQ(FightHub::gameMode(), GameMode::VersusMode);
}

TEST_F(FocusFlowTest, KeysPressedWhileAShopFadesOutMoveOnFromTheButtonThatOpenedIt) {
  // Esc leaves the combo shop; Down and Enter pressed during the fade go from the combo
  // shop's button to the cloth shop's below it, never opening the combo shop again.
  FightHub::StartShopOptionScreen();
  ASSERT_TRUE(WaitFor("ShopOptionScreen"));
  EnterOn("SpecialMoveShopButton");
  ASSERT_TRUE(WaitFor("SpecialMoveShopScreen"));
  h.Press(MenuKey::Cancel);
  h.RunFor(0.3);
  h.Press(MenuKey::Down);
  h.Frame();
  h.Press(MenuKey::Confirm);
  EXPECT_TRUE(WaitFor("ClothShop")) << "on " << h.ScreenName();
}

TEST_F(FocusFlowTest, AScreenComeBackToHighlightsTheControlThatLeftIt) {
  struct Case {
    const char* from;
    const char* control;
    const char* opens;
  };
  const Case cases[] = {
      {"ShopOptionScreen", "UpgradeShopButton", "UpgradeShopScreen"},
      {"ShopOptionScreen", "SpecialMoveShopButton", "SpecialMoveShopScreen"},
      {"ShopOptionScreen", "ClothShopButton", "ClothShop"},
      {"MainMenuScreen", "MainMenuPanel/ShopButton", "ShopOptionScreen"},
      {"MainMenuScreen", "MainMenuPanel/OptionsButton", "OptionsScreen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    if (std::string(c.from) == "ShopOptionScreen") {
      FightHub::StartShopOptionScreen();
    } else {
      FightHub::StartMainMenuScreen(0);
    }
    ASSERT_TRUE(WaitFor(c.from));
    h.Frames(2);
    EnterOn(c.control);
    ASSERT_TRUE(WaitFor(c.opens)) << "on " << h.ScreenName();
    h.Frames(2);
    Key(MenuKey::Cancel);
    ASSERT_TRUE(WaitFor(c.from)) << "on " << h.ScreenName();
    h.Frames(2);
    EXPECT_EQ(Highlighted(), c.control);
    ExpectVisibleHighlight();
  }
}

TEST_F(FocusFlowTest, TheResultScreenHighlightsTheShopOrReplayItWasLeftForOnReturn) {
  GlobalInfo& config = FightHub::config();
  FightHub::StartPlayerVersusCpu();
  config.player1Character = config.characters[0].get();
  config.player2Character = config.characters[1].get();
  FightHub::SetStage(&config.stages[0]);
  FightHub::StartGame(0);
  DecideFight(true);
  ASSERT_TRUE(WaitFor("ResultScreen", 20)) << "on " << h.ScreenName();
  struct Case {
    const char* control;
    const char* opens;  // empty: the replay, on the fight's screen
  };
  const Case cases[] = {
      {"AllPanel/MainPanel/UpgradeButton", "UpgradeShopScreen"},
      {"AllPanel/MainPanel/ComboShopButton", "SpecialMoveShopScreen"},
      {"AllPanel/MainPanel/WatchReplayButton", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    h.Frames(2);
    EnterOn(c.control);
    if (*c.opens) {
      ASSERT_TRUE(WaitFor(c.opens)) << "on " << h.ScreenName();
    } else {
      for (int i = 0; i < 300 && !(CurrentBattleGUI() && CurrentBattleGUI()->replaying()); ++i) h.Frame();
      ASSERT_TRUE(CurrentBattleGUI() && CurrentBattleGUI()->replaying());
    }
    h.Frames(2);
    Key(MenuKey::Cancel);
    ASSERT_TRUE(WaitFor("ResultScreen")) << "on " << h.ScreenName();
    h.Frames(2);
    EXPECT_EQ(Highlighted(), c.control);
    ExpectVisibleHighlight();
  }
}

TEST_F(FocusFlowTest, AnOptionsPageClosedGivesTheHighlightBackToItsRow) {
  FightHub::StartOptionsScreen(0);
  ASSERT_TRUE(WaitFor("OptionsScreen"));
  struct Case {
    const char* row;
    const char* choice;
  };
  // Español last, so that every page is also seen closing in English.
  const Case cases[] = {{"MainOptionPanel/DifficultyButton", "DifficultySelectionPanel/HardButton"},
                        {"MainOptionPanel/LanguageButton", "BackButton"},
                        {"MainOptionPanel/LanguageButton", "LanguageSelectionPanel/SpanishButton"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choice);
    EnterOn(c.row);
    EnterOn(c.choice);
    EXPECT_EQ(Highlighted(), c.row);
    ExpectVisibleHighlight();
  }
  Key(MenuKey::Confirm);
  EXPECT_TRUE(h.IsActive("OptionsScreen/LanguageSelectionPanel")) << "Enter presses the language row again";
}

TEST_F(FocusFlowTest, AClosingPanelGivesTheHighlightBackToTheControlThatOpenedIt) {
  FightHub::config().championshipMode.InitPlayers();
  FightHub::gameMode() = GameMode::ChampionshipMode;
  FightHub::StartChampionshipContinueScreen();
  ASSERT_TRUE(WaitFor("ChampionshipContinueScreen"));
  h.Frames(2);
  // Right from the preferred video button to the main menu button, which opens the question.
  Key(MenuKey::Up);
  Key(MenuKey::Right);
  ASSERT_EQ(Highlighted(), "MainPanel/MainMenuButton");
  Key(MenuKey::Confirm);
  ASSERT_TRUE(h.IsActive("ChampionshipContinueScreen/ConfirmPanel"));
  EXPECT_EQ(Highlighted(), "ConfirmPanel/NoButton");
  Key(MenuKey::Confirm);
  ASSERT_FALSE(h.IsActive("ChampionshipContinueScreen/ConfirmPanel"));
  EXPECT_EQ(Highlighted(), "MainPanel/MainMenuButton");
  h.ClearLog();
  Key(MenuKey::Confirm);
  EXPECT_TRUE(h.IsActive("ChampionshipContinueScreen/ConfirmPanel")) << "Enter asks again, it starts no video";

  // The unlock panel of a locked fighter: Close returns to the portrait that opened it.
  FightHub::gameMode() = GameMode::VersusMode;
  FightHub::StartCharacterSelectionScreen(0);
  ASSERT_TRUE(WaitFor("CharacterSelectionScreen"));
  h.Frames(2);
  const int locked = 9;
  ASSERT_FALSE(FightHub::config().expAndCoinConfigs.IsCharacterUnlocked(locked));
  for (int i = 0; i < 4; ++i) Key(MenuKey::Right);
  Key(MenuKey::Down);
  ASSERT_EQ(Highlighted(), "AllPanel/Portraits/Portrait9");
  Key(MenuKey::Confirm);
  ASSERT_TRUE(h.IsActive("CharacterSelectionScreen/AllPanel/UnlockPanel"));
  Key(MenuKey::Confirm);  // Close
  ASSERT_FALSE(h.IsActive("CharacterSelectionScreen/AllPanel/UnlockPanel"));
  EXPECT_EQ(Highlighted(), "AllPanel/Portraits/Portrait9");
}

TEST_F(FocusFlowTest, UpFromBackInTheUnlockPanelStaysInThePanel) {
  FightHub::gameMode() = GameMode::VersusMode;
  FightHub::StartCharacterSelectionScreen(0);
  ASSERT_TRUE(WaitFor("CharacterSelectionScreen"));
  ASSERT_TRUE(h.Click("CharacterSelectionScreen/AllPanel/Portraits/Portrait9"));
  h.Frames(2);
  ASSERT_TRUE(h.IsActive("CharacterSelectionScreen/AllPanel/UnlockPanel"));
  Key(MenuKey::Down);
  Key(MenuKey::Left);
  ASSERT_EQ(Highlighted(), "AllPanel/BackButton");
  Key(MenuKey::Up);
  EXPECT_EQ(Highlighted().rfind("AllPanel/UnlockPanel/", 0), 0u) << Highlighted();
}

}  // namespace
}  // namespace brawlnova::testing
