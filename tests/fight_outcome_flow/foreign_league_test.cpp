// Stored leagues the file reader accepts but that do not fit this game: the
// standings show them as they are, and continuing either plays the round
// (missing fighters played by stand-ins) or says the league cannot go on and
// offers a new one. The player is never left without a screen.
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "flow_fixture.h"
#include "bridge/global_info.h"
#include "modes/league_file.h"
#include "platform/atomic_file.h"

namespace brawlnova::testing {
namespace {

constexpr const char* kNotice = "LeaderBoardMainScreen/MainPanel/CannotGoOnNotice";

league::LeagueModeProgress Midseason() {
  std::ifstream in(std::string(BRAWLNOVA_FIXTURES_DIR) + "/league/midseason.prog", std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  league::LeagueModeProgress progress;
  std::string error;
  EXPECT_TRUE(league_file::Decode(bytes.str(), progress, error)) << error;
  return progress;
}

class ForeignLeagueTest : public FlowTest {
 protected:
  // Stores the shared mid-season league (another game's roster), as changed by `edit`.
  void StoreMidseason(const std::function<void(league::LeagueModeProgress&)>& edit) {
    league::LeagueModeProgress progress = Midseason();
    edit(progress);
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(league().ProgressFilePath(), league_file::Encode(progress), error))
        << error;
    FightHub::config().InitData();  // as the main menu does
    ASSERT_TRUE(league().hasProgress);
  }
  void ContinueFromTheStandings() {
    FightHub::StartLeagueMainScreen();
    ClickOn("LeaderBoardMainScreen", "MainPanel/NewLeagueAndContinuePanel/ContinueButton");
    ASSERT_TRUE(WaitFor("LeaderBoardScreen"));
    EXPECT_EQ(h.Label("LeaderBoardScreen/Table/Row1/Name"), "KOFI MENSAH") << "shown as stored";
    ClickOn("LeaderBoardScreen", "ContinueButton");
    h.Frames(5);
  }
};

TEST_F(ForeignLeagueTest, MembersOfAnotherRosterAreFoughtByStandIns) {
  StoreMidseason([](league::LeagueModeProgress&) {});
  ContinueFromTheStandings();
  ASSERT_TRUE(WaitFor("LeagueModeBeforeConversationScreen")) << h.ScreenName();
  CharacterInfo* p1 = FightHub::GetPlayer1();
  CharacterInfo* p2 = FightHub::GetPlayer2();
  ASSERT_NE(p1, nullptr);
  ASSERT_NE(p2, nullptr);
  EXPECT_NE(p1, p2);
  const auto& versus = FightHub::GetVersusModeSelectableCharacters();
  EXPECT_NE(std::find(versus.begin(), versus.end(), p2), versus.end());
  // Round 5 of the fixture: the player (Rivaldo Sanz) meets Sami Okoro.
  EXPECT_TRUE(h.Logged("league member Sami Okoro is not a versus fighter; " + p2->characterName + " stands in"));
  EXPECT_TRUE(h.Logged("league member Rivaldo Sanz is not a versus fighter; " + p1->characterName + " stands in"));
  ClickOn("LeagueModeBeforeConversationScreen", "ContinueButton");
  ASSERT_TRUE(WaitFor("LoadingBattleScreen"));
  if (h.IsActive("LoadingBattleScreen/DifficultySelectionPanel")) {
    ASSERT_TRUE(h.Click("LoadingBattleScreen/DifficultySelectionPanel/NormalButton"));
  }
  DecideFight(true);
  ClickOn("LeagueModeAfterConversationScreen", "ContinueButton");
  ClickOn("ResultScreen", "AllPanel/MainPanel/ContinueButton");
  ASSERT_TRUE(WaitFor("LeaderBoardScreen"));
  EXPECT_EQ(league().matchNo, 5);
}

// A finished season of another roster: the podium shows the stored names and the
// player is paid for its own place (third here), not for first.
TEST_F(ForeignLeagueTest, AFinishedSeasonPaysThePlayersOwnPlace) {
  StoreMidseason([](league::LeagueModeProgress& p) { p.matchNo = p.totalMatch; });
  const int before = Coins().GetCoins();
  ContinueFromTheStandings();
  ASSERT_TRUE(WaitFor("LeagueModeCongratulationScreen")) << h.ScreenName();
  EXPECT_EQ(h.Label("LeagueModeCongratulationScreen/WinnerAvatarPanel/Podium/Place1/Name"), "KOFI MENSAH");
  EXPECT_EQ(h.Label("LeagueModeCongratulationScreen/WinnerAvatarPanel/Podium/Place3/Name"), "RIVALDO SANZ");
  ClickOn("LeagueModeCongratulationScreen", "WinnerAvatarPanel/ContinueButton");
  const int third = FightHub::config().expAndCoinConfigs.coinForWinningLeagueMode[2];
  EXPECT_EQ(h.Label("LeagueModeCongratulationScreen/EarnRewardPanel/CoinNumber"), std::to_string(third));
  EXPECT_EQ(Coins().GetCoins(), before + third);
}

struct Unplayable {
  const char* name;
  std::function<void(league::LeagueModeProgress&)> edit;
  const char* reason;
};

class UnplayableLeagueTest : public ForeignLeagueTest, public ::testing::WithParamInterface<Unplayable> {};

TEST_P(UnplayableLeagueTest, ContinuingSaysTheLeagueCannotGoOnAndOffersANewOne) {
  StoreMidseason(GetParam().edit);
  ContinueFromTheStandings();
  ASSERT_TRUE(WaitFor("LeaderBoardMainScreen")) << h.ScreenName();
  EXPECT_TRUE(h.Logged(std::string("the league cannot go on: ") + GetParam().reason));
  EXPECT_TRUE(h.IsActive(kNotice));
  EXPECT_EQ(h.Label(kNotice), "This league cannot go on. Start a new league to play.");
  EXPECT_EQ(league().matchNo, 4) << "nothing recorded";

  // The new league starts after the warning, from the character selection.
  ClickOn("LeaderBoardMainScreen", "MainPanel/NewLeagueAndContinuePanel/NewLeagueButton");
  ClickOn("LeaderBoardMainScreen", "WarningPanel/ConfirmButton");
  ASSERT_TRUE(WaitFor("CharacterSelectionScreen"));
  EXPECT_FALSE(league().hasProgress);
}

INSTANTIATE_TEST_SUITE_P(
    Table, UnplayableLeagueTest,
    ::testing::Values(
        Unplayable{"NoHumanMember",
                   [](league::LeagueModeProgress& p) {
                     for (auto& member : p.players) member->isPlayer = false;
                   },
                   "none of its members is the player"},
        Unplayable{"PlayerInNoMatch",
                   [](league::LeagueModeProgress& p) {
                     auto& round = p.historyList[static_cast<size_t>(p.matchNo)];
                     std::erase_if(round, [](const league::MatchPtr& m) { return m->HasPlayer(); });
                   },
                   "the player has no match in round 5"},
        Unplayable{"OneMember",
                   [](league::LeagueModeProgress& p) {
                     league::PlayerPtr kept = p.players.front();
                     kept->isPlayer = true;
                     p.players = {kept};
                     for (auto& round : p.historyList) round.clear();
                   },
                   "it has fewer than two members"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brawlnova::testing
