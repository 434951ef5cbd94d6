// The continue screens after a lost fight: the price question, the paid retry at
// the rising price, the video retry and what too few coins do.
#include "flow_fixture.h"
#include "bridge/global_info.h"
#include "framework/story_mode_info.h"
#include "progression/exp_and_coin_configs.h"
#include "screens/continue_screens.h"
#include "framework/languages/language_options.h"

namespace brawlnova::testing {
namespace {

// The tests set up a lost fight by writing the mode, opponent and retry count into the global
// config and opening the continue screen directly, so no fight is played. They then check the coin
// balance, the retry count and which panel is active after each button.
class ContinueScreensTest : public FlowTest {
 protected:
  // Returns a reference into the live config, so a test can set the retry count and the next
  // screen opened will use it.
  ExpAndCoinConfigs& economy() { return FightHub::config().expAndCoinConfigs; }

  // The order matters: the bracket needs player 1 chosen, and the opponent can only be looked up
  // once the bracket exists. An ASSERT that fails here leaves just this helper, and the calling
  // test carries on.
  void ShowChampionshipRetry() {
    GlobalInfo& config = FightHub::config();
    config.player1Character = FightHub::GetVersusModeSelectableCharacters().front();
    ASSERT_TRUE(config.championshipMode.InitPlayers());
    FightHub::gameMode() = GameMode::ChampionshipMode;
    FightHub::SetPlayer2(config.championshipMode.GetOpponentOfPlayerInEachRound());
    FightHub::StartChampionshipContinueScreen();
    ASSERT_TRUE(WaitFor("ChampionshipContinueScreen"));
  }
};

TEST_F(ContinueScreensTest, BothScreensAskTheSamePriceQuestion) {
  struct Case {
    // Written straight into continueByCoinCount, which is multiplied by 10 for the price: 1 asks
    // for 10 coins, 3 asks for 30.
    int retriesPaid;
    const char* question;
  };
  const Case cases[] = {{1, "Do you want to continue by using 10 coins?"},
                        {3, "Do you want to continue by using 30 coins?"}};
  for (const Case& c : cases) {
    economy().continueByCoinCount = c.retriesPaid;
    FightHub::gameMode() = GameMode::StoryMode;
    FightHub::StartStoryModeContinueScreen(0);
    ASSERT_TRUE(WaitFor("StoryModeContinueScreen"));
    EXPECT_EQ(h.Label("StoryModeContinueScreen/AskCoinPanel/AskCoinText"), c.question);
    ShowChampionshipRetry();
    EXPECT_EQ(h.Label("ChampionshipContinueScreen/MainPanel/SpendCoinText"), c.question);
  }
  // Only the two texts the question uses are filled in. The first ends with a space and neither
  // holds the closing question mark, so the function itself must add the space after 20 and the
  // mark at the end.
  LanguageOptions spanish;
  spanish.payCoinToContinue = "¿Quieres continuar usando ";
  spanish.coins = "monedas";
  EXPECT_EQ(ContinuePriceQuestion(spanish, 20), "¿Quieres continuar usando 20 monedas?");
}

TEST_F(ContinueScreensTest, StoryVideoRetryOnceThenOnlyPaidRetriesAtARisingPrice) {
  FillAdverts();
  FightHub::gameMode() = GameMode::StoryMode;
  // With the flag false the screen may still offer the video; watching it to the end sets the
  // flag, which the later rounds rely on.
  FightHub::storyMode().continueByWatchingVideo = false;
  FightHub::StartStoryModeContinueScreen(0);
  ASSERT_TRUE(WaitFor("StoryModeContinueScreen"));
  ASSERT_TRUE(h.IsActive("StoryModeContinueScreen/AskVideoPanel"));
  ASSERT_TRUE(h.Click("StoryModeContinueScreen/AskVideoPanel/VideoButton"));
  EXPECT_FALSE(h.Logged("On Video Finished versus")) << "the answer waits for the video";
  ASSERT_TRUE(h.AnswerRewardedVideo(true));
  EXPECT_TRUE(h.Logged("On Video Finished versus"));
  EXPECT_TRUE(FightHub::storyMode().continueByWatchingVideo);
  EXPECT_FALSE(h.IsActive("StoryModeContinueScreen/AskVideoPanel"));
  EXPECT_TRUE(h.IsActive("StoryModeContinueScreen/FinishVideoPanel"));

  // Lost again: the video is no longer offered; each paid retry costs more.
  const int start = coins();
  // The first price is still 10, so the video retry did not count as a paid one. The two payments
  // add up to the 30 coins checked at the end, which the starting balance has to cover.
  for (int price : {10, 20}) {
    FightHub::StartStoryModeContinueScreen(0);
    ASSERT_TRUE(WaitFor("StoryModeContinueScreen"));
    EXPECT_FALSE(h.IsActive("StoryModeContinueScreen/AskVideoPanel"));
    ASSERT_TRUE(h.IsActive("StoryModeContinueScreen/AskCoinPanel"));
    const int before = coins();
    auto* screen = static_cast<DefaultContinueScreen*>(h.screen());
    // Both calls run with no frame between them, so the same screen object receives the second
    // press. Only one payment may go through: the first round takes 10 coins, not 20 or 30.
    screen->YesCoinButtonCallback();
    screen->YesCoinButtonCallback();  // pressed again while the screen fades out
    EXPECT_EQ(coins(), before - price);
  }
  EXPECT_EQ(coins(), start - 30);
}

TEST_F(ContinueScreensTest, ChampionshipRetryWithTooFewCoinsDoesNothingAndTheVideoLeadsToTheSameFight) {
  FillAdverts();
  // Five coins is below the lowest price of 10, so the payment must be refused.
  Coins().SetCoins(5);
  ShowChampionshipRetry();
  // Kept as a copy of the text, so it can be compared after the next screen has loaded.
  const std::string opponent = FightHub::GetPlayer2()->characterName;
  ASSERT_TRUE(h.Click("ChampionshipContinueScreen/MainPanel/PayButton"));
  // Gives a screen change time to begin, in case the refused payment had started one.
  h.Frames(5);
  EXPECT_EQ(h.ScreenName(), "ChampionshipContinueScreen");
  EXPECT_EQ(coins(), 5);
  // A refused payment must not raise the next price, so the count stays at 1.
  EXPECT_EQ(economy().continueByCoinCount, 1);

  ASSERT_TRUE(h.Click("ChampionshipContinueScreen/MainPanel/VideoButton"));
  ASSERT_TRUE(h.AnswerRewardedVideo(true));
  EXPECT_FALSE(h.IsActive("ChampionshipContinueScreen/MainPanel"));
  ASSERT_TRUE(h.IsActive("ChampionshipContinueScreen/FinishVideoPanel"));
  ASSERT_TRUE(h.Click("ChampionshipContinueScreen/FinishVideoPanel/ContinueButton"));
  ASSERT_TRUE(WaitFor("LoadingBattleScreen"));
  EXPECT_EQ(FightHub::GetPlayer2()->characterName, opponent);
  // The video retry is free, so the balance is still the five coins set at the start.
  EXPECT_EQ(coins(), 5);
}

TEST_F(ContinueScreensTest, GivingUpTheChampionshipAsksFirst) {
  ShowChampionshipRetry();
  ASSERT_TRUE(h.Click("ChampionshipContinueScreen/MainPanel/MainMenuButton"));
  ASSERT_TRUE(h.IsActive("ChampionshipContinueScreen/ConfirmPanel"));
  ASSERT_TRUE(h.Click("ChampionshipContinueScreen/ConfirmPanel/NoButton"));
  EXPECT_FALSE(h.IsActive("ChampionshipContinueScreen/ConfirmPanel"));
  EXPECT_EQ(h.ScreenName(), "ChampionshipContinueScreen");
  // Opening the question a second time checks that answering No left the menu button usable; only
  // Yes leaves the championship.
  ASSERT_TRUE(h.Click("ChampionshipContinueScreen/MainPanel/MainMenuButton"));
  ASSERT_TRUE(h.Click("ChampionshipContinueScreen/ConfirmPanel/YesButton"));
  EXPECT_TRUE(WaitFor("MainMenuScreen"));
}

}  // namespace
}  // namespace brawlnova::testing
