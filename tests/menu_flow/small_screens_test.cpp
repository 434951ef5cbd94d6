/*
 * Covers the tutorial page and the list of further games. The tutorial tests start the page
 * through the hub's routine and then count frames to check when it leaves, on its own or after a
 * tap, and where it leads. The games test switches panels and reads the address that the base
 * fixture recorded.
 */
#include <gtest/gtest.h>

#include "framework/services.h"
#include "screens/more_games_screen.h"
#include "screens/tutorial_screen.h"
#include "menu_flow/menu_flow_support.h"

namespace brawlnova {
namespace {

using testing::MenuFlowTest;

class TutorialTest : public MenuFlowTest {
 protected:
  // The page as the hub shows it for a mode: one second after the start.
  void ShowTutorial(GameMode mode) {
    // StartTutorialScreen hands back a routine that the current screen has to run. It is started
    // on whatever screen is showing, so a second case can begin from the screen to which the first
    // one led.
    h.screen()->StartRoutine(FightHub::StartTutorialScreen(mode));
    h.RunFor(1.0);
    ASSERT_EQ(h.ScreenName(), "TutorialScreen");
  }
  // Looked up again on each call, because every showing has its own page. There is no null check,
  // so call it only while the page is up.
  Text* Message() { return h.Find("TutorialScreen/Panel/Message")->GetComponent<Text>(); }
  // Frames until the page is gone, counted from now; -1 if it stays for `limit` frames.
  int FramesUntilLeft(int limit) {
    for (int i = 1; i <= limit; ++i) {
      h.Frame();
      if (h.ScreenName() != "TutorialScreen") return i;
    }
    return -1;
  }
};

TEST_F(TutorialTest, EachModeShowsItsRulesAndLeavesFiveAndAHalfSecondsLater) {
  struct Case {
    GameMode mode;
    // A pointer to member names the text field only; the text itself is read later from whichever
    // language is selected.
    std::string LanguageOptions::*text;
    const char* next;  // the screen the mode leads to ("" when its template is not in the asset)
  };
  for (const Case& c : {Case{GameMode::VersusMode, &LanguageOptions::versusModeTutorial, "CharacterSelectionScreen"},
                        Case{GameMode::ChampionshipMode, &LanguageOptions::championshipModeTutorial,
                             "CharacterSelectionScreen"}}) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    ShowTutorial(c.mode);
    EXPECT_EQ(Message()->text, config().selectedLanguage->*c.text);
    EXPECT_TRUE(h.Logged("tutorial on show"));
    EXPECT_EQ(h.Label("TutorialScreen/TapToContinue"), "Tap to continue");
    // 5 s of waiting, 0.5 s of out-animation, then the stock start fades out for 1 s.
    EXPECT_EQ(FramesUntilLeft(400), 330 + 60);
    EXPECT_EQ(h.ScreenName(), c.next);
    EXPECT_EQ(FightHub::gameMode(), c.mode);
  }
}

TEST_F(TutorialTest, ATapLeavesHalfASecondLaterAndTheAutomaticAdvanceNeverFires) {
  ShowTutorial(GameMode::LeagueMode);
  EXPECT_EQ(Message()->text, config().selectedLanguage->leagueModeTutorial);
  std::vector<std::string> starts;
  // Records each screen change by template name, with \"?\" for a change without a template, so
  // that a late second start can be detected.
  h.game().screens.screenChanged.push_back(
      [&starts](GameScreen*, const ScreenTemplate* next) { starts.push_back(next ? next->name : "?"); });
  // Well short of the 5 s after which the page would leave on its own.
  h.RunFor(2.0);
  h.Tap("TutorialScreen/Panel");
  h.Frame();
  auto* animator = h.Find("TutorialScreen")->GetComponent<Animator>();
  EXPECT_EQ(animator->currentClip(), "TutorialScreenOut");
  h.Tap("TutorialScreen/Panel");  // taps while leaving are ignored
  // With the frame after the first tap this makes 30, or half a second; the page is still current
  // and the next frame ends it.
  h.Frames(29);
  EXPECT_EQ(h.ScreenName(), "TutorialScreen");
  EXPECT_TRUE(starts.empty());
  h.Frame();
  // The league main screen follows (an immediate switch); nothing else starts later.
  EXPECT_EQ(FightHub::gameMode(), GameMode::LeagueMode);
  // Runs past the moment when the automatic advance would have come, so a timer still alive would
  // add a second start.
  h.RunFor(6);
  EXPECT_LE(starts.size(), 1u);
  if (!starts.empty()) { EXPECT_EQ(starts[0], "leaderBoardMainScreen"); }
  EXPECT_NE(h.ScreenName(), "TutorialScreen");
}

TEST_F(TutorialTest, InAModeWithoutATutorialTheMessageStaysAndLeavingStartsNothing) {
  ShowTutorial(GameMode::TrainingRoom);
  EXPECT_EQ(Message()->text, "") << "the template's own text";
  EXPECT_EQ(FramesUntilLeft(400), -1) << "the page stays";
  // The wait still ends in the out-animation, but this mode has no following screen to start, so
  // the page remains.
  EXPECT_EQ(h.Find("TutorialScreen")->GetComponent<Animator>()->currentClip(), "TutorialScreenOut");
}

TEST_F(MenuFlowTest, MoreGamesShowsOnePanelAtATimeAndOpensTheStoreOfThePressedGame) {
  EnterMenu();
  FightHub::StartMoreGamesScreen();
  ASSERT_EQ(h.ScreenName(), "MoreGamesScreen");
  auto* screen = dynamic_cast<MoreGamesScreen*>(h.screen());
  ASSERT_EQ(screen->moreGames.size(), 3u);
  // Reads the panels afresh at each call, in list order, so one comparison shows both which panel
  // is open and that the others are closed.
  const auto shown = [screen] {
    std::vector<bool> v;
    for (Node* panel : screen->moreGames) v.push_back(panel->activeSelf());
    return v;
  };
  EXPECT_EQ(shown(), (std::vector<bool>{true, false, false})) << "as the template has them";
  h.Click("MoreGamesScreen/Game2Button");
  EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
  // Index 7 lies outside the three panels, and the last valid choice must stay open.
  screen->GameSelectionCallback(7);
  EXPECT_EQ(shown(), (std::vector<bool>{false, false, true})) << "no such panel: nothing changes";
  // Opens the panel first, since its download button can be pressed only while the panel is shown.
  h.Click("MoreGamesScreen/Game1Button");
  h.Click("MoreGamesScreen/Game1Panel/DownloadButton");
  auto* info = h.Find("MoreGamesScreen/Game1Panel/DownloadButton")->GetComponent<MoreGameInfo>();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(opened, std::vector<std::string>{info->url});
  EXPECT_TRUE(h.Logged("download url: " + info->url));
  h.Click("MoreGamesScreen/BackButton");
  EXPECT_TRUE(RunUntilScreen("MainMenuScreen", 3));
}

}  // namespace
}  // namespace brawlnova
