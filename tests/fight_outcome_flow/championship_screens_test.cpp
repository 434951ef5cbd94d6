// The bracket board, the championship conversations and the congratulation screen.
#include "flow_fixture.h"
#include "bridge/global_info.h"
#include "platform/ui/unicode_text.h"
#include "progression/exp_and_coin_configs.h"
#include "screens/championship_screens.h"

namespace brawlnova::testing {
namespace {

// The tests compare these with slot colours: a green name marks the player, a grey avatar marks a
// beaten fighter.
const Color kGreen{82 / 255.0f, 206 / 255.0f, 98 / 255.0f, 1};
const Color kGrey{0.5f, 0.5f, 0.5f, 1};

// Sets up a championship before each test. The tests then move it on without real fights: through
// the board's developer win, through FinishRound, or by setting wonPlayer directly.
class ChampionshipScreensTest : public FlowTest {
 protected:
  // The fighter and the mode are set before InitPlayers. A failed assertion here makes gtest skip
  // the test body, so no test runs on a bracket that was not set up.
  void SetUp() override {
    FightHub::config().player1Character = FightHub::GetVersusModeSelectableCharacters().front();
    FightHub::gameMode() = GameMode::ChampionshipMode;
    ASSERT_TRUE(championship().InitPlayers());
  }
  // The cast is unchecked and relies on the wait above it having reached the board. The harness's
  // current screen is returned, so use the pointer only while the board is showing.
  ChampionshipMatchBoardScreen* ShowBoard() {
    FightHub::StartChampionshipBoardScreen();
    EXPECT_TRUE(WaitFor("ChampionshipMatchBoardScreen"));
    return static_cast<ChampionshipMatchBoardScreen*>(h.screen());
  }
  // Matches by the upper-cased name, the form the slots display, so it can only tell fighters
  // apart while their names differ.
  static bool IsPlayer(const ChampionshipBoardHolder* slot) {
    return slot->nameText->text == ToUpperCase(FightHub::GetPlayer1()->characterName);
  }
};

TEST_F(ChampionshipScreensTest, BoardFillsOneColumnPerRoundReachedAndGreysTheBeaten) {
  ChampionshipMatchBoardScreen* board = ShowBoard();
  int players = 0;
  for (ChampionshipBoardHolder* slot : board->round1Board) {
    EXPECT_FALSE(slot->nameText->text.empty());
    EXPECT_NE(slot->avatar->color, kGrey);
    if (IsPlayer(slot)) {
      ++players;
      EXPECT_EQ(slot->nameText->color, kGreen);
    } else {
      EXPECT_NE(slot->nameText->color, kGreen);
    }
  }
  EXPECT_EQ(players, 1);
  for (ChampionshipBoardHolder* slot : board->round2Board) EXPECT_TRUE(slot->nameText->text.empty());
  EXPECT_TRUE(h.Logged("total rounds: 1"));

  // Each developer win decides a round: its losers greyed, the next column filled.
  const size_t sizes[] = {8, 4, 2};
  // One column more than there are sizes, because each pass also reads column round + 1; the last
  // pass (round 2) reads winnerBoard.
  const std::vector<ChampionshipBoardHolder*>* columns[] = {&board->round1Board, &board->round2Board,
                                                           &board->round3Board, &board->winnerBoard};
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    board->WinButton();
    int greyed = 0;
    for (ChampionshipBoardHolder* slot : *columns[round]) greyed += slot->avatar->color == kGrey ? 1 : 0;
    // Half of each column loses: 4 of 8, then 2 of 4, then 1 of 2.
    EXPECT_EQ(greyed, static_cast<int>(sizes[round] / 2));
    for (ChampionshipBoardHolder* slot : *columns[round + 1]) EXPECT_FALSE(slot->nameText->text.empty());
  }
  EXPECT_TRUE(IsPlayer(board->winnerBoard[0]));
  EXPECT_TRUE(h.Logged("finish round: 3"));

  // Read before leaving the board, so the later check counts all coins paid on the way through the
  // congratulation screen.
  const int before = coins();
  ASSERT_TRUE(h.Click("ChampionshipMatchBoardScreen/ContinueButton"));
  ASSERT_TRUE(WaitFor("ChampionshipCongratulationScreen")) << "not another fight after the final";
  const int reward = FightHub::config().expAndCoinConfigs.coinForWinningChampionshipMode;
  EXPECT_EQ(h.Label("ChampionshipCongratulationScreen/RewardPanel/CoinNumber"), std::to_string(reward));
  ASSERT_TRUE(h.Click("ChampionshipCongratulationScreen/Champion/ContinueButton"));
  ASSERT_TRUE(h.Click("ChampionshipCongratulationScreen/RewardPanel/RecieveCoinButton"));
  // Calls the handler directly, as a second press would, and the total below must still be before
  // + reward, not before + 2 * reward.
  static_cast<ChampionshipCongratulationScreen*>(h.screen())->RecieveCoinButtonCallback();  // during the fade
  EXPECT_EQ(coins(), before + reward);
  EXPECT_TRUE(WaitFor("MainMenuScreen"));
}

TEST_F(ChampionshipScreensTest, ContinueOpensTheRoundsConversationOnAFreshStage) {
  static const char* kRounds[] = {"QUARTER-FINAL", "SEMI-FINAL", "FINAL"};  // the English round names
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    ShowBoard();
    // Cleared on each pass, so a non-null stage below was chosen by this Continue and is not left
    // over from the round before.
    FightHub::config().selectedStage = nullptr;
    ASSERT_TRUE(h.Click("ChampionshipMatchBoardScreen/ContinueButton"));
    ASSERT_TRUE(WaitFor("ChampionshipConversationBeforeBattleScreen"));
    EXPECT_NE(FightHub::config().selectedStage, nullptr);
    EXPECT_EQ(h.Label("ChampionshipConversationBeforeBattleScreen/Round"), kRounds[round]);
    CharacterInfo* p2 = FightHub::GetPlayer2();
    EXPECT_EQ(p2, championship().GetOpponentOfPlayerInEachRound());
    EXPECT_EQ(h.Label("ChampionshipConversationBeforeBattleScreen/P2/Line"),
              ToUpperCase(p2->characterName) + "\n" + ToUpperCase(p2->conversations[0].beforeConversation));
    // Records the round as won without a fight, so the next pass opens the following round, for
    // example SEMI-FINAL after QUARTER-FINAL.
    championship().FinishRound(true);
  }
}

TEST_F(ChampionshipScreensTest, AfterTheFightTheLoserSpeaksAndTheWayOnFollowsTheResult) {
  // No board is opened in this test, so the opponent is set by hand.
  FightHub::SetPlayer2(championship().GetOpponentOfPlayerInEachRound());
  CharacterInfo* p1 = FightHub::GetPlayer1();
  CharacterInfo* p2 = FightHub::GetPlayer2();
  // Two different lines show which fighter spoke, and their mixed case shows that the screen
  // upper-cases them.
  p1->conversations[0].afterConversation = "Not today.";
  p2->conversations[0].afterConversation = "Well fought.";
  struct Case {
    int wonPlayer;
    CharacterInfo* loser;
    const char* line;
    const char* next;
  };
  // With wonPlayer 1 the opponent speaks and the way leads to the result; with 2 the player's
  // fighter speaks and the continue offer follows. Both cases run in one game, so the second
  // starts from the screen the first ended on.
  for (const Case& c : {Case{1, p2, "WELL FOUGHT.", "ResultScreen"}, Case{2, p1, "NOT TODAY.", "ChampionshipContinueScreen"}}) {
    SCOPED_TRACE(c.next);
    FightHub::wonPlayer() = c.wonPlayer;
    FightHub::StartChampionshipAfterConversationScreen();
    ASSERT_TRUE(WaitFor("ChampionshipConversationAfterBattleScreen"));
    EXPECT_EQ(h.Label("ChampionshipConversationAfterBattleScreen/Loser/Line"), c.loser->characterName + "\n" + c.line);
    ASSERT_TRUE(h.Click("ChampionshipConversationAfterBattleScreen/ContinueButton"));
    EXPECT_TRUE(WaitFor(c.next));
  }
}

}  // namespace
}  // namespace brawlnova::testing
