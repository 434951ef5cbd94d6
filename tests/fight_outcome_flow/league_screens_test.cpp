// The league's main screen, standings, conversations and congratulation screen.
#include <filesystem>

#include "flow_fixture.h"
#include "bridge/global_info.h"
#include "platform/ui/unicode_text.h"
#include "progression/exp_and_coin_configs.h"
#include "screens/flow_support.h"
#include "screens/league_screens.h"

namespace brawlnova::testing {
namespace {

// Checks the league's screens one at a time, opening them directly through FightHub instead of
// playing up to them. Leagues are created with StartNewLeague and moved on with GoToNextMatch, so
// no fight is run. The screens draw on the one league held by the game, which must therefore exist
// before the standings, conversations or congratulation are opened. Where storage matters, the
// game is restarted and InitData called before the league is looked at again.
constexpr const char* kNewOnly = "LeaderBoardMainScreen/MainPanel/NewLeaguePanel";
constexpr const char* kBoth = "LeaderBoardMainScreen/MainPanel/NewLeagueAndContinuePanel";

class LeagueScreensTest : public FlowTest {
 protected:
  // Sets player 1 directly, where the full flow passes through the character selection before the
  // league exists.
  void StoreLeague() {
    FightHub::config().player1Character = FightHub::GetVersusModeSelectableCharacters().front();
    ASSERT_TRUE(league().StartNewLeague([] {}));
  }
  void ShowMain() {
    FightHub::StartLeagueMainScreen();
    ASSERT_TRUE(WaitFor("LeaderBoardMainScreen"));
  }
  // The standings are opened by a routine that the current screen has to run, so some screen must
  // already be up. The game mode is set by hand because no menu button was pressed.
  void ShowStandings() {
    FightHub::gameMode() = GameMode::LeagueMode;
    h.game().screens.currentScreen->StartRoutine(FightHub::StartLeaderBoardScreen());
    ASSERT_TRUE(WaitFor("LeaderBoardScreen"));
  }
  // Plays every round with the player's results, then moves the player's member to `place`.
  void FinishLeagueWithPlayerAt(size_t place) {
    StoreLeague();
    while (!league().IsLeagueFinished()) league().GoToNextMatch(true);
    auto& players = league().players;
    auto mine = std::find_if(players.begin(), players.end(), [](const auto& m) { return m->isPlayer; });
    // Keeps the member alive and at hand, since erase makes the iterator `mine` invalid.
    auto member = *mine;
    players.erase(mine);
    // The place counts from zero and is the final index, because the player has already been taken
    // out. From ten members nine remain; inserting at 1 puts the player second and moves the rest
    // down. The place must not exceed the number remaining.
    players.insert(players.begin() + static_cast<long>(place), member);
  }
};

// Goes through three states: no league, a stored one still to be rewarded, and a finished one
// whose reward has been received. Exactly one of the two panels is up in each.
TEST_F(LeagueScreensTest, MainScreenOffersContinueOnlyForAStoredUnrewardedLeague) {
  ShowMain();
  EXPECT_TRUE(h.Logged("no league progress"));
  EXPECT_TRUE(h.IsActive(kNewOnly));
  EXPECT_FALSE(h.IsActive(kBoth));

  StoreLeague();
  ShowMain();
  EXPECT_TRUE(h.Logged("!recievedReward"));
  EXPECT_FALSE(h.IsActive(kNewOnly));
  EXPECT_TRUE(h.IsActive(kBoth));

  while (!league().IsLeagueFinished()) league().GoToNextMatch(true);
  league().progress->recievedReward = true;  // only a finished league keeps the mark
  ASSERT_TRUE(league().SaveProgressData());
  // The restart makes the mark come from the saved file and not from the league still in memory.
  h.Restart();
  FightHub::config().InitData();  // as every showing of the main menu does
  ShowMain();
  EXPECT_TRUE(h.Logged("recievedReward"));
  EXPECT_TRUE(h.IsActive(kNewOnly));
  EXPECT_FALSE(h.IsActive(kBoth));
}

// The question is raised twice: first dismissed, which must leave both the file and the loaded
// league alone, then confirmed.
TEST_F(LeagueScreensTest, ANewLeagueOverAStoredOneAsksFirstAndDeletesOnlyOnConfirmation) {
  StoreLeague();
  const auto file = league().ProgressFilePath();
  ShowMain();
  ASSERT_TRUE(h.Click(std::string(kBoth) + "/NewLeagueButton"));
  // The two waits lie on either side of the half second: 0.4 is too early, and 0.4 + 0.2 = 0.6 is
  // past it.
  h.RunFor(0.4);
  EXPECT_FALSE(h.IsActive("LeaderBoardMainScreen/WarningPanel")) << "the question comes after half a second";
  h.RunFor(0.2);
  ASSERT_TRUE(h.IsActive("LeaderBoardMainScreen/WarningPanel"));
  EXPECT_FALSE(h.IsActive("LeaderBoardMainScreen/MainPanel"));

  ASSERT_TRUE(h.Click("LeaderBoardMainScreen/WarningPanel/DismissButton"));
  EXPECT_TRUE(h.IsActive("LeaderBoardMainScreen/MainPanel"));
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_TRUE(league().hasProgress);

  ASSERT_TRUE(h.Click(std::string(kBoth) + "/NewLeagueButton"));
  h.RunFor(0.6);
  ASSERT_TRUE(h.Click("LeaderBoardMainScreen/WarningPanel/ConfirmButton"));
  h.Frame();  // the removal is committed with the frame
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_TRUE(WaitFor("CharacterSelectionScreen"));
  EXPECT_EQ(FightHub::gameMode(), GameMode::LeagueMode);
}

TEST_F(LeagueScreensTest, StandingsRightAfterCreationAndAfterDeveloperRounds) {
  StoreLeague();
  ShowStandings();
  const auto& players = league().players;
  // Asserted before the loops below, which count on ten rows.
  ASSERT_EQ(players.size(), 10u);
  auto* screen = static_cast<LeaderBoardScreen*>(h.screen());
  for (size_t i = 0; i < players.size(); ++i) {
    SCOPED_TRACE(i);
    const std::string row = "LeaderBoardScreen/Table/Row" + std::to_string(i + 1) + "/";
    EXPECT_EQ(h.Label(row + "Order"), std::to_string(i + 1));
    EXPECT_EQ(h.Label(row + "Name"), ToUpperCase(players[i]->playerName));
    EXPECT_EQ(h.Label(row + "MatchNo"), "0");
    EXPECT_EQ(h.Label(row + "Win"), "0");
    EXPECT_EQ(h.Label(row + "Lose"), "0");
    // Nobody has changed position before the first round, so each row carries the equal arrow.
    EXPECT_EQ(screen->leaderBoardCells[i]->positionImage->sprite, screen->equalArrow);
    const Color expected = ColorFromHex(players[i]->isPlayer ? screen->playerTextColor : screen->opponentTextColor);
    EXPECT_EQ(screen->leaderBoardCells[i]->nameText->color, expected);
    EXPECT_EQ(screen->leaderBoardCells[i]->avatar->sprite, FightHub::GetCharacterByName(players[i]->playerName)->portrait);
  }
  EXPECT_TRUE(players[0]->isPlayer) << "the player's row comes first in a new league";

  ASSERT_TRUE(h.Click("LeaderBoardScreen/ContinueButton"));
  ASSERT_TRUE(WaitFor("LeagueModeBeforeConversationScreen"));
  ShowStandings();
  // Fetched again because the standings were left and reopened; the earlier pointer belongs to the
  // previous showing.
  screen = static_cast<LeaderBoardScreen*>(h.screen());
  // Each of these developer buttons plays one round, so the rows then show two matches.
  screen->WinButton();
  screen->LoseButton();
  EXPECT_EQ(h.Label("LeaderBoardScreen/Table/Row1/MatchNo"), "2");
  int wins = 0, losses = 0;
  for (size_t i = 0; i < 10; ++i) {
    const std::string row = "LeaderBoardScreen/Table/Row" + std::to_string(i + 1) + "/";
    EXPECT_EQ(h.Label(row + "Name"), ToUpperCase(league().players[i]->playerName)) << "rows follow the standings";
    wins += std::stoi(h.Label(row + "Win"));
    losses += std::stoi(h.Label(row + "Lose"));
  }
  // Ten members make five matches a round, so two rounds give ten matches, each adding one win and
  // one loss to the table.
  EXPECT_EQ(wins, 10);
  EXPECT_EQ(losses, 10);
}

TEST_F(LeagueScreensTest, ConversationsShowBothLinesBeforeAndTheLosersLineAfter) {
  StoreLeague();
  // The first start settles who the two fighters are. Their lines can then be replaced, and the
  // second start shows the conversation again with the new text.
  FightHub::StartLeagueModeBattle();
  ASSERT_TRUE(WaitFor("LeagueModeBeforeConversationScreen"));
  CharacterInfo* p1 = FightHub::GetPlayer1();
  CharacterInfo* p2 = FightHub::GetPlayer2();
  p1->conversations[0].beforeConversation = "Ready?";
  p2->conversations[0].afterConversation = "Next time.";
  p1->conversations[0].afterConversation = "I'll be back.";
  FightHub::StartLeagueModeBattle();
  ASSERT_TRUE(WaitFor("LeagueModeBeforeConversationScreen"));
  // This screen puts the name in capitals as well as the line. The one after the fight capitalizes
  // the line but keeps the name as it is.
  EXPECT_EQ(h.Label("LeagueModeBeforeConversationScreen/P1/Line"), ToUpperCase(p1->characterName) + "\nREADY?");

  struct Case {
    bool win;
    CharacterInfo* speaker;
    const char* line;
  };
  // The loser speaks: player 2 after a win, player 1 after a loss. No battle starts between the
  // cases, so both remain the fighters found above.
  for (const Case& c : {Case{true, p2, "NEXT TIME."}, Case{false, p1, "I'LL BE BACK."}}) {
    // Must come before the screen is opened, as nothing else here says who lost.
    league().GoToNextMatch(c.win);
    FightHub::StartLeagueModeAfterConversationScreen();
    ASSERT_TRUE(WaitFor("LeagueModeAfterConversationScreen"));
    EXPECT_EQ(h.Label("LeagueModeAfterConversationScreen/Loser/Line"), c.speaker->characterName + "\n" + c.line);
  }
  ASSERT_TRUE(h.Click("LeagueModeAfterConversationScreen/ContinueButton"));
  EXPECT_TRUE(WaitFor("ResultScreen"));
}

// Places count from zero, so 0 and 1 are first and second, and 3 is fourth, just off the podium's
// reach by one.
TEST_F(LeagueScreensTest, CongratulationPaysThePlacesOnThePodiumAndMarksTheLeagueRewarded) {
  struct Case {
    size_t place;
    bool paid;
  };
  for (const Case& c : {Case{0, true}, Case{1, true}, Case{3, false}}) {
    SCOPED_TRACE(c.place);
    FinishLeagueWithPlayerAt(c.place);
    const std::vector<int>& rewards = FightHub::config().expAndCoinConfigs.coinForWinningLeagueMode;
    const int before = coins();
    FightHub::StartLeagueModeCongratulationScreen();
    ASSERT_TRUE(WaitFor("LeagueModeCongratulationScreen"));
    auto* screen = static_cast<LeagueModeCongratulationScreen*>(h.screen());
    for (size_t k = 0; k < 3; ++k) {
      EXPECT_EQ(h.Label("LeagueModeCongratulationScreen/WinnerAvatarPanel/Podium/Place" + std::to_string(k + 1) + "/Name"),
                ToUpperCase(league().players[k]->playerName));
    }
    ASSERT_TRUE(h.Click("LeagueModeCongratulationScreen/WinnerAvatarPanel/ContinueButton"));
    // A paid place opens the reward panel with the coins already credited, and OK leads to the
    // menu. Without a reward, Continue goes there directly.
    if (c.paid) {
      EXPECT_EQ(screen->playerPlace, static_cast<int>(c.place));
      EXPECT_EQ(screen->winnerNameTexts[c.place]->color, ColorFromHex(screen->playerNameTextColor));
      EXPECT_EQ(coins(), before + rewards[c.place]);
      EXPECT_TRUE(h.Logged("earn coin: " + std::to_string(rewards[c.place])));
      ASSERT_TRUE(h.Click("LeagueModeCongratulationScreen/EarnRewardPanel/OkButton"));
    } else {
      EXPECT_EQ(coins(), before);
    }
    EXPECT_TRUE(WaitFor("MainMenuScreen"));
    // The league is marked as rewarded even when nothing was paid; otherwise it would still be
    // offered for continuing.
    EXPECT_TRUE(league().progress->recievedReward);
    h.Restart();
    FightHub::config().InitData();
    EXPECT_TRUE(league().progress && league().progress->recievedReward) << "stored";
  }
}

}  // namespace
}  // namespace brawlnova::testing
