// The after-battle result screen: crediting the fight's experience once, the way
// on by game mode, and the rewarded video paid once per fight.
#include "flow_fixture.h"
#include "bridge/global_info.h"
#include "progression/player_experience.h"
#include "screens/result_screen.h"
#include "shops/upgrade_shop_screen.h"

namespace brawlnova::testing {
namespace {

// Widget paths start with the screen's name and go down through its panels. The tests append a
// child's name, so the trailing slash matters.
constexpr const char* kMain = "ResultScreen/AllPanel/MainPanel/";

// The hub's values outlive a single result screen, so the tests set the outcome, the mode and the
// two "already" flags before they open one.
class ResultScreenTest : public FlowTest {
 protected:
  // The state right after a won fight that earned `earned` experience.
  void ShowAfterWonFight(GameMode mode, int earned) {
    // Taken by reference, so the writes reach the shared config that the screen works from.
    PlayerExperience& e = FightHub::config().playerExperience;
    e.latestEarnedExperience = earned;
    // Both once-per-fight flags are cleared before the screen opens. Left true by an earlier
    // fight, they would make this one look already credited and its coins already got.
    e.alreadyUpdateExp = false;
    FightHub::alreadyGetCoin() = false;
    FightHub::player1WonLastBattle() = true;
    FightHub::gameMode() = mode;
    FightHub::StartResultScreen();
    // A failure here ends this helper but not the calling test, and the macro needs a function
    // that returns void.
    ASSERT_TRUE(WaitFor("ResultScreen"));
  }
};

TEST_F(ResultScreenTest, UpgradeCreditsTheExperienceOnceAndTheShopLeadsBackToTheContinueCaption) {
  // The pool is read before the fight is shown, so the checks measure a difference and don't
  // depend on the starting amount.
  const int pool = exp();
  ShowAfterWonFight(GameMode::VersusMode, 37);
  EXPECT_EQ(h.Label(std::string(kMain) + "EarnedExp"), "37");
  EXPECT_TRUE(h.IsActive(std::string(kMain) + "WonBattle"));
  EXPECT_TRUE(h.IsActive(std::string(kMain) + "ExpIcon"));
  EXPECT_FALSE(h.IsActive(std::string(kMain) + "ContinueCaption"));
  EXPECT_TRUE(h.Logged("update result after finish battle"));

  // Cleared first, so the true seen right after the click comes from the button's handler.
  UpgradeShopScreen::lockSelection = false;
  ASSERT_TRUE(h.Click(std::string(kMain) + "UpgradeButton"));
  EXPECT_TRUE(UpgradeShopScreen::lockSelection) << "the shop opens on the fighter who fought";
  ASSERT_TRUE(WaitFor("UpgradeShopScreen"));
  // Going to the shop credits the fight, without the continue button: 37 more than before.
  EXPECT_EQ(exp(), pool + 37);
  EXPECT_TRUE(FightHub::config().playerExperience.alreadyUpdateExp);

  ClickOn("UpgradeShopScreen", "AllPanel/BackButton");
  ASSERT_TRUE(WaitFor("ResultScreen"));
  // The fight is now marked as credited, so the returning screen swaps the win message and the
  // number for the plain caption.
  EXPECT_TRUE(h.IsActive(std::string(kMain) + "ContinueCaption"));
  EXPECT_FALSE(h.IsActive(std::string(kMain) + "WonBattle"));
  EXPECT_FALSE(h.IsActive(std::string(kMain) + "EarnedExp"));
  ClickOn("ResultScreen", "AllPanel/MainPanel/ContinueButton");
  EXPECT_TRUE(WaitFor("MainMenuScreen"));
  EXPECT_EQ(exp(), pool + 37) << "no second credit";
}

TEST_F(ResultScreenTest, ContinueCountsTheExperienceUpThenGoesOnByGameMode) {
  struct Case {
    GameMode mode;
    const char* next;
  };
  const Case cases[] = {{GameMode::VersusMode, "MainMenuScreen"},
                        {GameMode::LeagueMode, "LeaderBoardScreen"},
                        {GameMode::ChampionshipMode, "ChampionshipMatchBoardScreen"}};
  // The league and the championship are set up before the loop because two of the cases lead on to
  // their boards; the player's fighter is chosen before either starts.
  GlobalInfo& config = FightHub::config();
  config.player1Character = FightHub::GetVersusModeSelectableCharacters().front();
  ASSERT_TRUE(config.leagueMode.StartNewLeague([] {}));
  ASSERT_TRUE(config.championshipMode.InitPlayers());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.next);
    // Read again in each pass, as each case adds 25: the third one starts 50 above the first.
    const int pool = exp();
    ShowAfterWonFight(c.mode, 25);
    ASSERT_TRUE(h.Click(std::string(kMain) + "ContinueButton"));
    // The count-up runs before the screen changes, and a second press does nothing.
    h.Frame();
    EXPECT_EQ(h.ScreenName(), "ResultScreen");
    ASSERT_TRUE(h.Click(std::string(kMain) + "ContinueButton"));
    EXPECT_TRUE(WaitFor(c.next));
    // The press during the count-up must not credit again, which would give 50 here.
    EXPECT_EQ(exp(), pool + 25);
  }
}

TEST_F(ResultScreenTest, ALostFightSaysItWasLostWithTheRoundsWonAndAShopTripKeepsTheContinueCaption) {
  // The loss is set by hand because ShowAfterWonFight would set a win.
  FightHub::player1WonLastBattle() = false;
  FightHub::player1RoundsWonLastBattle() = 1;
  FightHub::gameMode() = GameMode::LeagueMode;
  // Checked, not set: the test relies on the fixture starting with no credited fight, or the
  // screen would show old news.
  ASSERT_FALSE(FightHub::config().playerExperience.alreadyUpdateExp);
  FightHub::StartResultScreen();
  ASSERT_TRUE(WaitFor("ResultScreen"));
  EXPECT_TRUE(h.IsActive(std::string(kMain) + "WonBattle"));
  // The WonBattle widget carries the text of a defeat too, so its being active doesn't mean a win.
  EXPECT_EQ(h.Label(std::string(kMain) + "WonBattle"), "You've lost the battle");
  // After a loss this caption holds the rounds count, with the 1 set above as its first number;
  // after a shop trip the same widget reads "CONTINUE".
  EXPECT_EQ(h.Label(std::string(kMain) + "ContinueCaption"), "Rounds won: 1 of 2");
  EXPECT_FALSE(h.IsActive(std::string(kMain) + "EarnedExp"));

  // Back from a shop the fight's news is old: only the continue caption.
  FightHub::config().playerExperience.alreadyUpdateExp = true;
  FightHub::StartResultScreen();
  ASSERT_TRUE(WaitFor("ResultScreen"));
  EXPECT_FALSE(h.IsActive(std::string(kMain) + "WonBattle"));
  EXPECT_EQ(h.Label(std::string(kMain) + "ContinueCaption"), "CONTINUE");
}

TEST_F(ResultScreenTest, TheEarnedExpLabelShowsOnlyWithItsNumber) {
  const std::string label = std::string(kMain) + "EarnedExp/EarnedExpLabel";
  ShowAfterWonFight(GameMode::VersusMode, 12);
  EXPECT_TRUE(h.IsActive(label));
  EXPECT_TRUE(h.IsActive(std::string(kMain) + "EarnedExp"));
  EXPECT_EQ(h.Label(label), "Earned Exp:");

  // With the menu in between, the next wait for "ResultScreen" can't be met by the screen already
  // open.
  FightHub::StartMainMenuScreen(0);
  ASSERT_TRUE(WaitFor("MainMenuScreen"));
  FightHub::player1WonLastBattle() = false;
  FightHub::StartResultScreen();
  ASSERT_TRUE(WaitFor("ResultScreen"));
  EXPECT_FALSE(h.IsActive(label)) << "no label left without its number after a loss";
  EXPECT_FALSE(h.IsActive(std::string(kMain) + "EarnedExp"));
  EXPECT_TRUE(h.IsActive(std::string(kMain) + "ContinueCaption"));
}

// With 0 earned there is nothing to count up, so this wait gets its own limit of 3 where the
// others use the default.
TEST_F(ResultScreenTest, NothingEarnedLeavesAtOnce) {
  FightHub::StartMainMenuScreen(0);
  ASSERT_TRUE(WaitFor("MainMenuScreen"));
  const int pool = exp();
  ShowAfterWonFight(GameMode::VersusMode, 0);
  ASSERT_TRUE(h.Click(std::string(kMain) + "ContinueButton"));
  EXPECT_TRUE(WaitFor("MainMenuScreen", 3));
  EXPECT_EQ(exp(), pool);
}

TEST_F(ResultScreenTest, AWatchedVideoPaysOncePerFightEvenAfterAShopVisit) {
  FillAdverts();
  ShowAfterWonFight(GameMode::VersusMode, 10);
  EXPECT_EQ(h.Label("ResultScreen/AllPanel/WatchVideoPanel/Message"), "Get free 10 coins by watching a video");
  EXPECT_TRUE(h.Logged("not already got coin"));
  const int before = coins();

  ASSERT_TRUE(h.Click(std::string(kMain) + "FreeCoinButton"));
  EXPECT_TRUE(h.IsActive("ResultScreen/AllPanel/WatchVideoPanel"));
  ASSERT_TRUE(h.Click("ResultScreen/AllPanel/WatchVideoPanel/WatchButton"));
  ASSERT_TRUE(h.AnswerRewardedVideo(true));
  // 0.9 and then 0.2 seconds fall on either side of the one-second delay: still hidden at 0.9,
  // shown at 1.1.
  h.RunFor(0.9);
  EXPECT_FALSE(h.IsActive("ResultScreen/AllPanel/EarnedRewardPanel")) << "the reward shows a second later";
  h.RunFor(0.2);
  EXPECT_FALSE(h.IsActive("ResultScreen/AllPanel/WatchVideoPanel"));
  ASSERT_TRUE(h.IsActive("ResultScreen/AllPanel/EarnedRewardPanel"));
  EXPECT_EQ(h.Label("ResultScreen/AllPanel/EarnedRewardPanel/CoinNumber"), "10");

  ASSERT_TRUE(h.Click("ResultScreen/AllPanel/EarnedRewardPanel/OkButton"));
  EXPECT_EQ(coins(), before + 10);
  EXPECT_TRUE(FightHub::alreadyGetCoin());
  EXPECT_TRUE(h.Logged("get coin"));
  // Calls the handler directly, so the once-per-fight rule is tested without needing the button to
  // be clickable. The cast is unchecked and relies on the result screen still being the current
  // one.
  static_cast<StoryModeTextureScreen*>(h.screen())->OkGotCoinButtonCallback();
  EXPECT_EQ(coins(), before + 10) << "a second OK pays nothing";

  ASSERT_TRUE(h.Click(std::string(kMain) + "UpgradeButton"));
  ClickOn("UpgradeShopScreen", "AllPanel/BackButton");
  ASSERT_TRUE(WaitFor("ResultScreen"));
  // The paid flag lives in the hub and not in the screen, so a newly opened result screen still
  // knows that this fight has paid.
  EXPECT_FALSE(Clickable(std::string(kMain) + "FreeCoinButton"));
  EXPECT_TRUE(h.Logged("already got coin"));
  EXPECT_EQ(coins(), before + 10);
}

TEST_F(ResultScreenTest, AVideoClosedEarlyPaysNothingAndLeavesTheOfferOpen) {
  FillAdverts();
  ShowAfterWonFight(GameMode::LeagueMode, 10);
  const int before = coins();
  ASSERT_TRUE(h.Click(std::string(kMain) + "FreeCoinButton"));
  ASSERT_TRUE(h.Click("ResultScreen/AllPanel/WatchVideoPanel/WatchButton"));
  ASSERT_TRUE(h.AnswerRewardedVideo(false));
  // Two seconds is well past the one-second reward delay, so a reward wrongly on its way would
  // have appeared by now.
  h.RunFor(2);
  EXPECT_TRUE(h.IsActive("ResultScreen/AllPanel/WatchVideoPanel"));
  EXPECT_FALSE(h.IsActive("ResultScreen/AllPanel/EarnedRewardPanel"));
  EXPECT_EQ(coins(), before);
  ASSERT_TRUE(h.Click("ResultScreen/AllPanel/WatchVideoPanel/CloseButton"));
  EXPECT_FALSE(h.IsActive("ResultScreen/AllPanel/WatchVideoPanel"));
  // Nothing was paid, so the button stays usable, unlike after a watched video.
  EXPECT_TRUE(Clickable(std::string(kMain) + "FreeCoinButton"));
}

}  // namespace
}  // namespace brawlnova::testing
