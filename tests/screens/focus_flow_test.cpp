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
