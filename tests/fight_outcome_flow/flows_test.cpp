// Whole modes played through the real screens and templates on a fresh data folder,
// fights decided with the developer shortcuts.
#include <filesystem>

#include "flow_fixture.h"
#include "framework/stock/stock_flows.h"
#include "modes/league_mode.h"
#include "platform/ui/unicode_text.h"
#include "progression/exp_and_coin_configs.h"

namespace brawlnova::testing {
namespace {

// Plays the league, championship and story modes from the intro screen, clicking through the real
// screens and deciding fights with DecideFight. The helper methods cover the stretches the tests
// repeat and depend on the order in which the game shows its screens, so each must be called while
// its starting screen is up or about to come. Coins and experience live in the running game, so
// the tests read them before a step and compare the difference afterwards. The league test also
// restarts the game twice to see that progress and reward come back from disk.
class ModeFlowTest : public FlowTest {
 protected:
  // The language panel is answered if it is up, so the helper serves both a first start and a
  // restart. An ASSERT failing here leaves this helper but not the calling test, which goes on
  // from whatever screen is showing.
  void ToMainMenu() {
    ClickOn("IntroScreen", "StartButton");
    ASSERT_TRUE(WaitFor("MainMenuScreen"));
    if (h.IsActive("MainMenuScreen/LanguageSelectionPanel")) {
      ASSERT_TRUE(h.Click("MainMenuScreen/LanguageSelectionPanel/EnglishButton"));
    }
    ASSERT_TRUE(WaitFor("MainMenuScreen"));
  }

  // The first portrait, then the select button, found through the screen's fields.
  void ChooseFirstFighter() {
    ASSERT_TRUE(WaitFor("CharacterSelectionScreen"));
    auto* selection = dynamic_cast<CharacterSelectionScreen*>(h.screen());
    ASSERT_NE(selection, nullptr);
    ASSERT_FALSE(selection->portraits.empty());
    // Path() starts with the canvas's own path, while Click wants the path below it. Cutting
    // size() + 1 characters removes the canvas path and the separator: for a canvas path of 6
    // characters the result starts at index 7.
    ASSERT_TRUE(h.Click(selection->portraits[0]->Path().substr(h.game().screens.canvas->Path().size() + 1)));
    ASSERT_NE(selection->p1SelectButton, nullptr);
    const std::string select = selection->p1SelectButton->Path().substr(h.game().screens.canvas->Path().size() + 1);
    const double step = 1.0 / FightHub::config().fps;
    // Waits at most three seconds of game time, counted as 3 * fps frames, for the select button
    // to become clickable. The loop reports nothing when it runs out; the asserted click after it
    // has to.
    for (double t = 0; t < 3 && !Clickable(select); t += step) h.Frame();
    ASSERT_TRUE(h.Click(select));
  }

  // The pre-battle screen asks for the difficulty on the first visit only.
  void PassPreBattle(bool expectDifficultyQuestion) {
    ASSERT_TRUE(WaitFor("LoadingBattleScreen"));
    // A wrong guess is recorded without stopping. An unexpected question stays unanswered, while a
    // missing one also fails at the click below.
    EXPECT_EQ(h.IsActive("LoadingBattleScreen/DifficultySelectionPanel"), expectDifficultyQuestion);
    if (expectDifficultyQuestion) { ASSERT_TRUE(h.Click("LoadingBattleScreen/DifficultySelectionPanel/NormalButton")); }
  }

  // Starts and ends on the standings, so calls can follow one another, one for each round.
  void PlayLeagueRound(bool win, bool firstFight) {
    ClickOn("LeaderBoardScreen", "ContinueButton");
    ClickOn("LeagueModeBeforeConversationScreen", "ContinueButton");
    PassPreBattle(firstFight);
    DecideFight(win);
    ClickOn("LeagueModeAfterConversationScreen", "ContinueButton");
    ClickOn("ResultScreen", "AllPanel/MainPanel/ContinueButton");
    ASSERT_TRUE(WaitFor("LeaderBoardScreen"));
  }

  // Stops after the closing conversation because the way on depends on the result: a win leads to
  // the result screen, a loss to the offer to continue. The caller handles either.
  void PlayChampionshipFight(bool win) {
    ClickOn("ChampionshipConversationBeforeBattleScreen", "ContinueButton");
    PassPreBattle(/*expectDifficultyQuestion=*/false);
    DecideFight(win);
    ClickOn("ChampionshipConversationAfterBattleScreen", "ContinueButton");
  }
};

// Nine rounds: 1 to 3 with the second lost, then a restart, round 4 step by step, and 5 to 9 won.
// That makes eight wins and one loss.
TEST_F(ModeFlowTest, LeagueSeasonWithARestartAfterRoundThreeEndsWithTheRewardAndOnlyANewLeague) {
  ToMainMenu();
  ClickOn("MainMenuScreen", "MainMenuPanel/LeagueButton");
  ASSERT_TRUE(WaitFor("LeaderBoardMainScreen"));
  EXPECT_TRUE(h.IsActive("LeaderBoardMainScreen/MainPanel/NewLeaguePanel"));
  EXPECT_FALSE(h.IsActive("LeaderBoardMainScreen/MainPanel/NewLeagueAndContinuePanel"));
  ClickOn("LeaderBoardMainScreen", "MainPanel/NewLeaguePanel/NewLeagueButton");
  ChooseFirstFighter();
  ASSERT_TRUE(WaitFor("LeaderBoardScreen"));
  // The league is stored on creation, before a round has been played.
  EXPECT_TRUE(std::filesystem::exists(league().ProgressFilePath()));
  EXPECT_EQ(h.Label("LeaderBoardScreen/Table/Row1/MatchNo"), "0");

  for (int round = 1; round <= 3; ++round) {
    PlayLeagueRound(/*win=*/round != 2, round == 1);
    // Rows follow the standings, so the last one can belong to a different member after each
    // round. Its match count must still equal the rounds played, since everyone plays in each
    // round.
    EXPECT_EQ(h.Label("LeaderBoardScreen/Table/Row10/MatchNo"), std::to_string(round));
  }
  EXPECT_GT(exp(), 0) << "two won fights credit experience on the result screen";

  // Leave the game and start it again: the league goes on at round 4.
  h.Restart();
  ToMainMenu();
  ClickOn("MainMenuScreen", "MainMenuPanel/LeagueButton");
  ASSERT_TRUE(WaitFor("LeaderBoardMainScreen"));
  ASSERT_TRUE(h.IsActive("LeaderBoardMainScreen/MainPanel/NewLeagueAndContinuePanel"));
  ClickOn("LeaderBoardMainScreen", "MainPanel/NewLeagueAndContinuePanel/ContinueButton");
  ASSERT_TRUE(WaitFor("LeaderBoardScreen"));
  EXPECT_EQ(h.Label("LeaderBoardScreen/Table/Row1/MatchNo"), "3");
  // Read before the fight, while round 4 is still the current match. Afterwards the same call
  // would refer to the next round.
  const std::string fourthOpponent = league().GetOpponetOfCurrentMatch()->characterName;
  ClickOn("LeaderBoardScreen", "ContinueButton");
  ASSERT_TRUE(WaitFor("LeagueModeBeforeConversationScreen"));
  // Round 4 repeats the steps of PlayLeagueRound one by one so that player 2 can be checked here,
  // between the standings and the fight.
  EXPECT_EQ(FightHub::GetPlayer2()->characterName, fourthOpponent);
  ASSERT_TRUE(h.Click("LeagueModeBeforeConversationScreen/ContinueButton"));
  PassPreBattle(/*expectDifficultyQuestion=*/false);
  DecideFight(true);
  ClickOn("LeagueModeAfterConversationScreen", "ContinueButton");
  ClickOn("ResultScreen", "AllPanel/MainPanel/ContinueButton");
  ASSERT_TRUE(WaitFor("LeaderBoardScreen"));
  for (int round = 5; round <= 9; ++round) PlayLeagueRound(true, false);
  ASSERT_TRUE(league().IsLeagueFinished());

  // Eight wins: a place on the podium and its coins.
  const std::vector<CharacterInfo*> podium = league().GetFirstThreeWinner();
  // The place is searched for, not assumed to be first: the opponent who won round 2 could have
  // finished with nine wins. The value -1 means not on the podium, and the ASSERT below keeps it
  // from becoming an index. Second place gives k = 1 and so the second entry of the reward list.
  int place = -1;
  for (int k = 0; k < 3; ++k) {
    if (podium[static_cast<size_t>(k)]->characterName == FightHub::GetPlayer1()->characterName) place = k;
  }
  ASSERT_GE(place, 0);
  const int reward = FightHub::config().expAndCoinConfigs.coinForWinningLeagueMode[static_cast<size_t>(place)];
  const int before = coins();
  ClickOn("LeaderBoardScreen", "ContinueButton");
  ClickOn("LeagueModeCongratulationScreen", "WinnerAvatarPanel/ContinueButton");
  EXPECT_TRUE(h.IsActive("LeagueModeCongratulationScreen/EarnRewardPanel"));
  EXPECT_EQ(h.Label("LeagueModeCongratulationScreen/EarnRewardPanel/CoinNumber"), std::to_string(reward));
  // The coins are already in the balance when the reward panel opens; OkButton only leads back to
  // the menu.
  EXPECT_EQ(coins(), before + reward);
  ASSERT_TRUE(h.Click("LeagueModeCongratulationScreen/EarnRewardPanel/OkButton"));
  ASSERT_TRUE(WaitFor("MainMenuScreen"));

  // After a restart the finished and rewarded league must no longer be offered for continuing, and
  // the coins must not have changed.
  h.Restart();
  ToMainMenu();
  ClickOn("MainMenuScreen", "MainMenuPanel/LeagueButton");
  ASSERT_TRUE(WaitFor("LeaderBoardMainScreen"));
  EXPECT_TRUE(h.IsActive("LeaderBoardMainScreen/MainPanel/NewLeaguePanel"));
  EXPECT_FALSE(h.IsActive("LeaderBoardMainScreen/MainPanel/NewLeagueAndContinuePanel"));
  EXPECT_TRUE(h.Logged("recievedReward"));
  EXPECT_EQ(coins(), before + reward) << "the reward is stored";
}

TEST_F(ModeFlowTest, ChampionshipLostOnceRetriedForCoinsThenWonInThreeFights) {
  const ExpAndCoinConfigs& economy = FightHub::config().expAndCoinConfigs;
  ToMainMenu();
  ClickOn("MainMenuScreen", "MainMenuPanel/ChampionshipButton");
  ChooseFirstFighter();
  ASSERT_TRUE(WaitFor("ChampionshipMatchBoardScreen"));
  const int start = coins();

  ClickOn("ChampionshipMatchBoardScreen", "ContinueButton");
  // Kept to prove later that the paid retry meets the same fighter.
  const std::string firstOpponent = championship().GetOpponentOfPlayerInEachRound()->characterName;
  PlayChampionshipFight(false);
  ASSERT_TRUE(WaitFor("ChampionshipContinueScreen"));
  EXPECT_EQ(h.Label("ChampionshipContinueScreen/MainPanel/SpendCoinText"),
            "Do you want to continue by using 10 coins?");
  // Paying leads straight to the pre-battle screen, past the board and the opening conversation,
  // so the retry cannot go through PlayChampionshipFight.
  ASSERT_TRUE(h.Click("ChampionshipContinueScreen/MainPanel/PayButton"));
  EXPECT_EQ(coins(), start - 10);
  ASSERT_TRUE(WaitFor("LoadingBattleScreen"));
  EXPECT_EQ(FightHub::GetPlayer2()->characterName, firstOpponent) << "the retry is the same fight";
  // Neither the loss nor the payment moves the championship on; the round number rises with a won
  // fight.
  EXPECT_EQ(championship().roundNo, 0);
  DecideFight(true);
  ClickOn("ChampionshipConversationAfterBattleScreen", "ContinueButton");
  ClickOn("ResultScreen", "AllPanel/MainPanel/ContinueButton");

  // Round 0 was won on the retry, so two fights remain. The number then stands at 3, one past the
  // last round.
  for (int round = 1; round <= 2; ++round) {
    ClickOn("ChampionshipMatchBoardScreen", "ContinueButton");
    PlayChampionshipFight(true);
    ClickOn("ResultScreen", "AllPanel/MainPanel/ContinueButton");
  }
  ASSERT_TRUE(WaitFor("ChampionshipMatchBoardScreen"));
  EXPECT_EQ(championship().roundNo, 3);
  EXPECT_EQ(h.Label("ChampionshipMatchBoardScreen/Board/WinnerSlot/Name"), ToUpperCase(FightHub::GetPlayer1()->characterName));
  ClickOn("ChampionshipMatchBoardScreen", "ContinueButton");
  ClickOn("ChampionshipCongratulationScreen", "Champion/ContinueButton");
  EXPECT_TRUE(h.IsActive("ChampionshipCongratulationScreen/RewardPanel"));
  ASSERT_TRUE(h.Click("ChampionshipCongratulationScreen/RewardPanel/RecieveCoinButton"));
  // Here the prize is paid by the button, so the balance is read after the click. Starting from 50
  // coins with a prize of 200, it would be 50 - 10 + 200 = 240.
  EXPECT_EQ(coins(), start - 10 + economy.coinForWinningChampionshipMode);
  EXPECT_TRUE(WaitFor("MainMenuScreen"));
}

TEST_F(ModeFlowTest, StoryRunWithALostFightAndAPaidContinue) {
  ToMainMenu();
  ClickOn("MainMenuScreen", "MainMenuPanel/StoryButton");
  ChooseFirstFighter();
  // Story pages lead on by themselves; the pre-battle screen asks for the difficulty.
  const double step = 1.0 / FightHub::config().fps;
  // Steps up to 20 seconds of frames until a battle exists, answering the difficulty question
  // whenever it is up. The opponent is read after this, once the fight has been set up.
  for (double t = 0; t < 20 && !CurrentBattleGUI(); t += step) {
    if (h.IsActive("LoadingBattleScreen/DifficultySelectionPanel")) {
      h.Click("LoadingBattleScreen/DifficultySelectionPanel/NormalButton");
    }
    h.Frame();
  }
  const std::string opponent = FightHub::GetPlayer2()->characterName;
  const int start = coins();
  DecideFight(false);
  ASSERT_TRUE(WaitFor("StoryModeContinueScreen"));
  EXPECT_TRUE(h.IsActive("StoryModeContinueScreen/AskCoinPanel"));
  EXPECT_EQ(h.Label("StoryModeContinueScreen/AskCoinPanel/AskCoinText"), "Do you want to continue by using 10 coins?");
  ASSERT_TRUE(h.Click("StoryModeContinueScreen/AskCoinPanel/YesButton"));
  EXPECT_EQ(coins(), start - 10);
  // This wait also requires the battle to be running. The pointer is tested first because there
  // may be no battle between the two fights.
  for (double t = 0; t < 20 && !(CurrentBattleGUI() && CurrentBattleGUI()->isRunning); t += step) h.Frame();
  EXPECT_EQ(FightHub::GetPlayer2()->characterName, opponent) << "the same story fight again";
  DecideFight(true);
  ASSERT_TRUE(WaitFor("ResultScreen"));
  EXPECT_TRUE(h.IsActive("ResultScreen/AllPanel/MainPanel/WonBattle"));
  EXPECT_EQ(h.Label("ResultScreen/AllPanel/MainPanel/EarnedExp"),
            std::to_string(FightHub::config().playerExperience.latestEarnedExperience));
  h.RunFor(4);
  EXPECT_EQ(h.ScreenName(), "ResultScreen") << "the result screen waits for the player";

  // Continue: the experience is credited and the next story fight begins.
  const int pool = exp();
  // Copied before Continue, because the loop below runs on into the next fight, which has its own
  // result.
  const int earned = FightHub::config().playerExperience.latestEarnedExperience;
  ASSERT_TRUE(h.Click("ResultScreen/AllPanel/MainPanel/ContinueButton"));
  for (double t = 0; t < 20 && !(CurrentBattleGUI() && CurrentBattleGUI()->isRunning); t += step) h.Frame();
  // The loop also ends on a timeout, so a missing battle is caught here before the next opponent
  // is compared.
  ASSERT_NE(CurrentBattleGUI(), nullptr);
  EXPECT_EQ(exp(), pool + earned);
  EXPECT_NE(FightHub::GetPlayer2()->characterName, opponent) << "the next battle";
}

}  // namespace
}  // namespace brawlnova::testing
