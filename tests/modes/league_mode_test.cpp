/*
 * Tests how a league is drawn up, ordered, played round by round and kept across restarts, kills
 * and damaged files. StartNewLeague fills the standings and the schedule, GoToNextMatch records
 * one round in both, and the end of a frame commits the progress to a database and then writes it
 * to a file. Tests that look at the file therefore end a frame first. LeagueTest works in one game
 * that it can restart, while the two parameterised suites boot games on a temporary folder, so
 * that they can kill a process or damage the stored copies between runs. Random draws are seeded,
 * so a failing seed can be repeated.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <set>

#include "framework/fight_hub.h"
#include "framework/game.h"
#include "framework/services.h"
#include "modes/league_file.h"
#include "support/game_harness.h"

#include <sqlite3.h>

namespace brawlnova {
namespace {

using league::MatchStatus;
using league::PlayerPtr;
using testing::GameTest;

class LeagueTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // A new league takes its human member from player1Character, so a fighter is set for the
    // tests. The base SetUp comes first, because the configuration read here belongs to the game
    // it starts.
    FightHub::config().player1Character = FightHub::config().characters[0].get();
  }
  LeagueMode& league() { return FightHub::config().leagueMode; }
  // Spelled out here rather than taken from ProgressFilePath, so that the method can be checked
  // against it.
  std::string FilePath() { return dataFolder().string() + "/leagueModeProgress.prog"; }
  // Finds a member by name and returns the shared object from the standings, so its counts are the
  // live ones. Null when nobody has that name.
  PlayerPtr Member(const std::string& name) {
    for (const PlayerPtr& p : league().players) {
      if (p->playerName == name) return p;
    }
    return nullptr;
  }
};

TEST_F(LeagueTest, EveryNewLeagueMeetsTheScheduleInvariants) {
  for (std::uint64_t seed = 1; seed <= 150; ++seed) {
    // Each seed gives another schedule, so the rules below are checked on 150 of them.
    game().random.Seed(seed);
    bool called = false;
    ASSERT_TRUE(league().StartNewLeague([&] { called = true; }));
    EXPECT_TRUE(called);
    const auto& players = league().players;
    ASSERT_EQ(players.size(), 10u);
    std::set<std::string> names;
    for (const PlayerPtr& p : players) names.insert(p->playerName);
    EXPECT_EQ(names.size(), 10u) << "seed " << seed;
    // Ten members who each meet the nine others need 10 * 9 / 2 = 45 matches, which is nine rounds
    // of five.
    ASSERT_EQ(league().historyList.size(), 9u);
    std::set<std::pair<std::string, std::string>> pairs;
    for (size_t r = 0; r < 9; ++r) {
      const auto& round = league().historyList[r];
      ASSERT_EQ(round.size(), 5u);
      std::set<const league::LeagueModePlayer*> seen;
      bool player = false;
      for (const auto& m : round) {
        EXPECT_EQ(m->number, static_cast<int>(r));
        // insert reports false for a member already seen, so five matches must name ten different
        // members.
        EXPECT_TRUE(seen.insert(m->p1.get()).second && seen.insert(m->p2.get()).second) << "twice in a round";
        player = player || m->HasPlayer();
        // minmax puts the two names in order, so A against B and B against A count as the same
        // pair.
        pairs.insert(std::minmax(m->p1->playerName, m->p2->playerName));
        // Compares pointers: a match must hold the very objects of the standings, because results
        // are counted on them.
        EXPECT_NE(std::find(players.begin(), players.end(), m->p1), players.end());
        EXPECT_NE(std::find(players.begin(), players.end(), m->p2), players.end());
      }
      EXPECT_TRUE(player) << "seed " << seed << " round " << r;
    }
    EXPECT_EQ(pairs.size(), 45u) << "seed " << seed;  // all 45 pairs, so each exactly once
    for (const PlayerPtr& p : players) {
      // Nine entries that are still nine as a set, without the member itself, mean that each
      // opponent was met once.
      std::set<const league::LeagueModePlayer*> met(p->foughtOpponents.begin(), p->foughtOpponents.end());
      EXPECT_EQ(p->foughtOpponents.size(), 9u);
      EXPECT_EQ(met.size(), 9u);
      EXPECT_FALSE(met.count(p.get()));
    }
    EXPECT_TRUE(league().hasProgress);
  }
  // The file is written at the end of a frame, so one EndFrame is enough for the last of the
  // leagues started above.
  game().EndFrame();
  EXPECT_TRUE(std::filesystem::exists(FilePath()));
}

TEST_F(LeagueTest, NewStandingsShowThePlayerFirstThenNamesAllUnchanged) {
  // The asset's fighters in dictionary order; byte order would put "Émile" last.
  const std::vector<std::string> dictionary = {
      "Bram Oosterveld", "Caio Mendrasso", "Dário Fenwick",  "Émile Dartigue", "Ilya Vorontsin",
      "Joaquín Brisamar", "Kofi Brandvold", "Lenny Okontaye", "Marco Pellavini", "Niall Carraway",
      "Rasmus Quellberg", "Sami Alroudha",  "Tiago Lumaro",   "Yusuf Tarkanel"};
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    game().random.Seed(seed);
    // Seeds 1 to 20 modulo 14 reach all indices from 0 to 13, so each fighter takes a turn as the
    // player.
    FightHub::config().player1Character = FightHub::config().characters[seed % 14].get();
    ASSERT_TRUE(league().StartNewLeague(nullptr));
    const auto& players = league().players;
    EXPECT_TRUE(players[0]->isPlayer);
    EXPECT_EQ(players[0]->playerName, FightHub::config().player1Character->characterName);
    EXPECT_EQ(players[0]->previousPosition, 0);
    std::set<int> draws;
    long last = -1;
    for (size_t i = 0; i < players.size(); ++i) {
      EXPECT_EQ(players[i]->matchStatus, MatchStatus::SAME);
      draws.insert(players[i]->previousPosition);
      // The player leads whatever the name, so the name order is checked from the second place on.
      if (i == 0) continue;
      EXPECT_FALSE(players[i]->isPlayer);
      const long at = std::find(dictionary.begin(), dictionary.end(), players[i]->playerName) - dictionary.begin();
      // Positions in the dictionary have to rise strictly. Starting from -1 lets the first name,
      // at position 0, pass too.
      EXPECT_GT(at, last) << players[i]->playerName;
      last = at;
    }
    // previousPosition keeps the draw order: the player 0, the others 1 to 9.
    EXPECT_EQ(draws, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  }
}

TEST_F(LeagueTest, StandingsOrderByWinsThenPlayerThenCollatedName) {
  struct Row {
    const char* name;
    int wins;
    bool player;
  };
  const std::vector<Row> rows = {{"Zed", 1, false},   {"émile", 2, false}, {"Emile", 2, false}, {"Ábel", 2, false},
                                 {"Bram", 2, false},  {"Yann", 2, true},   {"abel", 3, false}};
  // The standings are filled by hand. OrderPlayers needs no league to have been started.
  league().players.clear();
  for (const Row& r : rows) {
    auto p = std::make_shared<league::LeagueModePlayer>(r.name);
    p->totalWin = r.wins;
    p->isPlayer = r.player;
    p->totalLose = 10 - r.wins * 3;  // losses are no key
    league().players.push_back(p);
  }
  league().OrderPlayers();
  std::vector<std::string> order;
  for (const PlayerPtr& p : league().players) order.push_back(p->playerName);
  // Wins come first, so abel with 3 leads and Zed with 1 is last. Among the five with 2 wins Yann
  // leads as the player, although the name would sort last. The rest follow by collated name,
  // where Ábel stands before Bram and Emile before émile.
  EXPECT_EQ(order, (std::vector<std::string>{"abel", "Yann", "Ábel", "Bram", "Emile", "émile", "Zed"}));
}

TEST_F(LeagueTest, MarkersAfterTheFirstRoundCompareAgainstTheDrawOrder) {
  int ups = 0, downs = 0;
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    game().random.Seed(seed);
    ASSERT_TRUE(league().StartNewLeague(nullptr));
    // Taken before the round, because GoToNextMatch overwrites previousPosition. The key is the
    // object, since sorting moves members to other places.
    std::map<const league::LeagueModePlayer*, int> drawn;
    for (const PlayerPtr& p : league().players) drawn[p.get()] = p->previousPosition;
    // Even seeds win and odd seeds lose, so both outcomes for the player are covered.
    league().GoToNextMatch(seed % 2 == 0);
    for (size_t place = 0; place < league().players.size(); ++place) {
      const PlayerPtr& p = league().players[place];
      const int was = drawn[p.get()];
      const int now = static_cast<int>(place);
      // A smaller place is a better one: drawn at 5 and now at 2 is UP, drawn at 2 and now at 5 is
      // DOWN.
      const MatchStatus expected = now == was ? MatchStatus::SAME : (now < was ? MatchStatus::UP : MatchStatus::DOWN);
      EXPECT_EQ(p->matchStatus, expected) << p->playerName;
      // The new place becomes the base against which the next round is compared.
      EXPECT_EQ(p->previousPosition, now);
      ups += expected == MatchStatus::UP;
      downs += expected == MatchStatus::DOWN;
    }
  }
  // Makes sure that the comparison above has met both directions and not only SAME.
  EXPECT_GT(ups, 0);
  EXPECT_GT(downs, 0);
}

TEST_F(LeagueTest, RoundsAreRecordedUntilTheLeagueIsFinished) {
  ASSERT_TRUE(league().StartNewLeague(nullptr));
  // The name is kept, not the place, because the standings are sorted again after rounds.
  const std::string me = league().players[0]->playerName;
  for (int round = 0; round < 9; ++round) {
    ASSERT_FALSE(league().IsLeagueFinished());
    // Asked before the round is recorded, then compared with the opponent of the recorded match
    // below.
    CharacterInfo* opponent = league().GetOpponetOfCurrentMatch();
    ASSERT_NE(opponent, nullptr);
    EXPECT_NE(opponent->characterName, me);
    // Rounds 0, 3 and 6 are lost and the other six are won.
    league().GoToNextMatch(round % 3 != 0);
    ASSERT_TRUE(league().playerMatch);
    EXPECT_EQ(league().playerMatch->winner->isPlayer, round % 3 != 0);
    EXPECT_EQ(league().playerMatch->GetOpponent(), opponent);
    int wins = 0, losses = 0;
    for (const PlayerPtr& p : league().players) {
      wins += p->totalWin;
      losses += p->totalLose;
    }
    // Five matches a round give five wins and five losses in total, so after the third round both
    // sums are 15.
    EXPECT_EQ(wins, 5 * (round + 1));
    EXPECT_EQ(losses, 5 * (round + 1));
  }
  EXPECT_TRUE(league().IsLeagueFinished());
  EXPECT_EQ(Member(me)->totalWin, 6);
  // A dump of the full progress, so that a tenth call can be shown to change nothing at all.
  const std::string before = league_file::Dump(*league().progress);
  league().GoToNextMatch(true);
  EXPECT_EQ(league().matchNo, 9);
  EXPECT_EQ(league_file::Dump(*league().progress), before);
  EXPECT_EQ(league().GetOpponetOfCurrentMatch(), nullptr);
  EXPECT_TRUE(Logged("league is  finished........"));
  // PlayerWon follows the player's place exactly.
  const auto& players = league().players;
  // Six wins do not settle the place, which depends on the computer matches too, so the expected
  // answer is worked out from the standings: a place among the first three.
  const bool top3 = players[0]->isPlayer || players[1]->isPlayer || players[2]->isPlayer;
  EXPECT_EQ(league().PlayerWon(), top3);
}

TEST_F(LeagueTest, CountsReadAtTheLimitStayThere) {
  auto a = std::make_shared<league::LeagueModePlayer>("A"), b = std::make_shared<league::LeagueModePlayer>("B");
  // One more on top of the largest int would overflow, which is undefined for signed numbers, so
  // the counts have to stop there.
  a->totalWin = b->totalLose = std::numeric_limits<int>::max();
  league::MatchHistory match(0, a, b);
  match.AssignWinToPlayers(a, b);
  EXPECT_EQ(a->totalWin, std::numeric_limits<int>::max());
  EXPECT_EQ(b->totalLose, std::numeric_limits<int>::max());
}

TEST_F(LeagueTest, ComputerMatchesAreFairCoinFlips) {
  int p1Wins = 0, total = 0;
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    game().random.Seed(seed);
    ASSERT_TRUE(league().StartNewLeague(nullptr));
    for (int round = 0; round < 9; ++round) league().GoToNextMatch(true);
    for (const auto& round : league().historyList) {
      for (const auto& m : round) {
        // The player's own result is given by the caller, so only the other four matches of a
        // round are draws.
        if (m->HasPlayer()) continue;
        p1Wins += m->winner == m->p1;
        ++total;
      }
    }
  }
  ASSERT_EQ(total, 40 * 9 * 4);
  // With 1440 matches the share of a fair coin has a standard deviation of about 0.013, so 0.06 is
  // a wide margin. The seeds are fixed, so the outcome is the same in each run.
  EXPECT_NEAR(static_cast<double>(p1Wins) / total, 0.5, 0.06);
}

TEST_F(LeagueTest, TheGeneratorGivesUpPastTenThousandDuplicatesAndKeepsNoCount) {
  game().random.Seed(3);
  ASSERT_TRUE(league().InitPlayers());
  // The limit is passed only above 10000, so the very next duplicate makes the generator give up.
  league().checkDuplicateCount = 10000;
  ClearLog();
  const auto schedule = league().GenerateLeague();  // round 0 has no duplicates, round 1 soon does
  EXPECT_TRUE(schedule.empty());
  // Giving up clears the count, so the next attempt has the full allowance again.
  EXPECT_EQ(league().checkDuplicateCount, 0);
  EXPECT_TRUE(Logged("break random match\n"));
  // Late rounds often have no pairing left, so attempts give up routinely;
  // the new-league loop simply tries again.
  league::Schedule next;
  // An empty schedule is the sign of an attempt given up. The bound keeps the test from running on
  // without end.
  for (int attempt = 0; attempt < 100 && next.empty(); ++attempt) next = league().GenerateLeague();
  EXPECT_EQ(next.size(), 9u);
  EXPECT_GT(league().checkDuplicateCount, 0);  // not cleared by a success
}

// The pairing rule step by step as the game defines it, on the league's own
// duplicate check; the generator must make the same schedule from the same draws.
league::Schedule ReferenceSchedule(LeagueMode& league) {
  league::Schedule schedule;
  for (int i = 0; i < league.totalMatch; ++i) {
    league::Round round;
    // A copy of the list of shared pointers: taking members out of the pool leaves the standings
    // as they are.
    league::PlayerList pool = league.players;
    const int half = static_cast<int>(league.players.size()) / 2;
    int j = 0;
    while (j < half) {
      int a = 0, b = 0;
      do {
        // Both numbers are drawn again when they are equal. Redrawing only one would use up the
        // random sequence differently, and the schedules would part from there on.
        a = RandomRange(static_cast<int>(pool.size()));
        b = RandomRange(static_cast<int>(pool.size()));
      } while (a == b);
      auto candidate = std::make_shared<league::MatchHistory>(i, pool[a], pool[b]);
      if (league.checkDuplicateFight(schedule, *candidate)) {
        // A duplicate throws away the whole round and not just the pair. If the last two members
        // in the pool have already met, no other pair is left, and only a fresh round can get past
        // that.
        pool = league.players;
        round.clear();
        j = 0;
      } else {
        round.push_back(candidate);
        // Removed by value, because taking out the first by index would shift the place of the
        // second.
        std::erase(pool, candidate->p1);
        std::erase(pool, candidate->p2);
        ++j;
      }
      // The count is raised inside checkDuplicateFight and runs across rounds, so it is checked
      // after each candidate.
      if (league.checkDuplicateCount > 10000) {
        league.checkDuplicateCount = 0;
        return {};
      }
    }
    schedule.push_back(round);
  }
  return schedule;
}

// Flattens a schedule to text, since two schedules hold different match objects. Round 3 with A
// against B gives "3A/B", which keeps the order of the matches and of the two sides.
std::vector<std::string> Pairs(const league::Schedule& schedule) {
  std::vector<std::string> pairs;
  for (const auto& round : schedule) {
    for (const auto& m : round) pairs.push_back(std::to_string(m->number) + m->p1->playerName + "/" + m->p2->playerName);
  }
  return pairs;
}

TEST_F(LeagueTest, TheGeneratorFollowsThePairingRuleDrawForDraw) {
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    game().random.Seed(seed);
    ASSERT_TRUE(league().InitPlayers());
    // From 97 up to 3880, below the limit, so an attempt starts with part of its allowance already
    // used.
    const int carried = static_cast<int>(seed * 97);  // left over from earlier leagues
    // A seed of its own for the pairing, set again before the second run. Both runs then see the
    // same numbers, the same players and the same carried count.
    const std::uint64_t draws = seed * 1000 + 7;
    league().checkDuplicateCount = carried;
    game().random.Seed(draws);
    const auto expected = Pairs(ReferenceSchedule(league()));
    const int expectedCount = league().checkDuplicateCount;
    league().checkDuplicateCount = carried;
    game().random.Seed(draws);
    const auto actual = Pairs(league().GenerateLeague());
    // An attempt that gives up yields an empty list, so both sides must also give up on the same
    // seeds.
    EXPECT_EQ(actual, expected) << "seed " << seed;
    EXPECT_EQ(league().checkDuplicateCount, expectedCount) << "seed " << seed;
  }
}

TEST_F(LeagueTest, SavedLeagueComesBackWholeInANewRun) {
  ASSERT_TRUE(league().StartNewLeague(nullptr));
  // Four rounds, the third of them lost, so the saved league holds both outcomes.
  for (int round = 0; round < 4; ++round) league().GoToNextMatch(round != 2);
  const std::string expected = league_file::Dump(*league().progress);
  // Copied as text before the restart, after which the fighters belong to a new configuration.
  const std::string fighter = FightHub::config().characters[0]->characterName;
  Restart();
  // Cleared so that a fighter found here after loading can only have come from the saved league.
  FightHub::config().player1Character = nullptr;
  league().LoadProgressData();
  ASSERT_TRUE(league().hasProgress);
  EXPECT_TRUE(Logged("load progress"));
  EXPECT_TRUE(Logged("reward: False"));
  ASSERT_TRUE(league().progress);
  EXPECT_EQ(league_file::Dump(*league().progress), expected);
  EXPECT_EQ(league().matchNo, 4);
  EXPECT_EQ(league().totalMatch, 9);
  ASSERT_NE(FightHub::config().player1Character, nullptr);
  EXPECT_EQ(FightHub::config().player1Character->characterName, fighter);
  // The loaded matches share the standings' members: recording a round moves them.
  league().GoToNextMatch(true);
  int wins = 0;
  for (const PlayerPtr& p : league().players) wins += p->totalWin;
  // Five rounds of five wins. If the loaded matches held copies of the members, the standings
  // would stay at 20.
  EXPECT_EQ(wins, 25);
}

TEST_F(LeagueTest, TheRewardFlagSurvivesOnlyOnAFinishedLeague) {
  ASSERT_TRUE(league().StartNewLeague(nullptr));
  league().progress->recievedReward = true;
  league().SaveProgressData();
  // Saving takes the flag back while rounds are still to be played, in the progress object in
  // memory as well.
  EXPECT_FALSE(league().progress->recievedReward);
  for (int round = 0; round < 9; ++round) league().GoToNextMatch(true);
  league().progress->recievedReward = true;
  league().SaveProgressData();
  EXPECT_TRUE(Logged("reward: True"));
  Restart();
  league().LoadProgressData();
  ASSERT_TRUE(league().hasProgress);
  EXPECT_TRUE(league().progress->recievedReward);
}

TEST_F(LeagueTest, MissingAndDeletedFiles) {
  league().LoadProgressData();
  EXPECT_FALSE(league().hasProgress);
  EXPECT_TRUE(Logged("no league progress"));
  // With nothing stored, a reset only logs.
  league().ResetProgressData();
  EXPECT_TRUE(Logged("no need to delete data"));
  ASSERT_TRUE(league().StartNewLeague(nullptr));
  EXPECT_TRUE(Logged("save progress: " + FilePath()));
  EXPECT_EQ(league().ProgressFilePath(), game().dataFolder.string() + "/leagueModeProgress.prog");
  // The file appears at the end of the frame and not when the league is started.
  game().EndFrame();
  EXPECT_TRUE(std::filesystem::exists(FilePath()));
  league().ResetProgressData();
  EXPECT_TRUE(Logged("delete data"));
  EXPECT_FALSE(league().hasProgress);
  league().LoadProgressData();
  EXPECT_FALSE(league().hasProgress) << "deleted for the game at once";
  game().EndFrame();
  // Deleting works the same way: the league is gone for the game at once and its file at the end
  // of the frame.
  EXPECT_FALSE(std::filesystem::exists(FilePath()));
}

// Damage found while the game runs (at a start, the stored copy repairs the
// file: see StartRepairTest).
TEST_F(LeagueTest, AFileDamagedDuringTheRunLoadsAsNoLeagueAndIsKeptAside) {
  ASSERT_TRUE(league().StartNewLeague(nullptr));
  game().EndFrame();
  std::string bytes;
  std::string error;
  ASSERT_TRUE(league_file::ReadFile(FilePath(), bytes, error));
  // Half of the bytes cannot be read as a league.
  bytes.resize(bytes.size() / 2);
  {
    // The inner block closes the stream, so the bytes are on disk before the league is loaded.
    std::ofstream out(FilePath(), std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  league().LoadProgressData();
  EXPECT_FALSE(league().hasProgress);
  // The damaged file is moved aside: its own name is free again and its bytes are found under the
  // new one.
  EXPECT_FALSE(std::filesystem::exists(FilePath()));
  std::string kept;
  ASSERT_TRUE(league_file::ReadFile(FilePath() + ".damaged", kept, error));
  EXPECT_EQ(kept, bytes);
  bool logged = false;
  // Only the start of the line is compared, because the reason in the brackets varies with the
  // damage.
  for (const std::string& line : LogLines()) logged = logged || line.rfind("league progress is damaged (", 0) == 0;
  EXPECT_TRUE(logged);
  // A new league is written beside the kept copy, never over it.
  FightHub::config().player1Character = FightHub::config().characters[1].get();
  ASSERT_TRUE(league().StartNewLeague(nullptr));
  game().EndFrame();
  ASSERT_TRUE(league_file::ReadFile(FilePath() + ".damaged", kept, error));
  EXPECT_EQ(kept, bytes);
  // A second damaged file is kept beside the first.
  {
    std::ofstream out(FilePath(), std::ios::binary | std::ios::trunc);
    out << "not a league";
  }
  league().LoadProgressData();
  EXPECT_FALSE(league().hasProgress);
  ASSERT_TRUE(league_file::ReadFile(FilePath() + ".damaged", kept, error));
  EXPECT_EQ(kept, bytes);
  // The first name is taken, so the second damaged file gets a number and the first keeps its
  // bytes.
  ASSERT_TRUE(league_file::ReadFile(FilePath() + ".damaged.1", kept, error));
  EXPECT_EQ(kept, "not a league");
}

TEST_F(LeagueTest, AFileThatCannotBeWrittenLeavesTheLeagueStoredAndTheFileFollowsOnceItCan) {
  ASSERT_TRUE(league().StartNewLeague(nullptr));
  game().EndFrame();
  // A folder stands where the file goes, so it cannot be replaced.
  std::filesystem::remove(FilePath());
  // The folder is given content, because a folder that is not empty cannot be replaced by a file.
  std::filesystem::create_directories(FilePath() + "/in-the-way");
  league().GoToNextMatch(true);
  for (int frame = 0; frame < 5; ++frame) game().EndFrame();
  const auto failures = std::count_if(LogLines().begin(), LogLines().end(), [](const std::string& line) {
    return line.rfind("Saving failed: cannot replace ", 0) == 0;
  });
  EXPECT_EQ(failures, 1) << "one line for one kind of failure, however many frames retry";
  EXPECT_TRUE(game().storage->failing());
  // Loading goes by the committed bytes, so the round just played is there although its file was
  // never written.
  league().LoadProgressData();
  EXPECT_TRUE(league().hasProgress) << "the game goes on from what it stored";
  EXPECT_EQ(league().matchNo, 1);
  // Within the run, the file follows once the way is clear (retried about once a second).
  std::filesystem::remove_all(FilePath());
  // Sixty-one frames leave room for a retry about once a second. The loop ends early when a retry
  // succeeds.
  for (int frame = 0; frame < 61 && game().storage->failing(); ++frame) game().EndFrame();
  EXPECT_FALSE(game().storage->failing());
  EXPECT_TRUE(std::filesystem::is_regular_file(FilePath()));
  // Blocks the file a second time, so that this failure is still open when the game restarts.
  std::filesystem::remove(FilePath());
  std::filesystem::create_directories(FilePath() + "/in-the-way");
  league().GoToNextMatch(true);
  game().EndFrame();
  EXPECT_TRUE(game().storage->failing());
  league().LoadProgressData();
  EXPECT_EQ(league().matchNo, 2);

  // The folder is still in the way, so the round can only come from the database.
  Restart();
  league().LoadProgressData();
  EXPECT_EQ(league().matchNo, 2) << "the stored round outlives the run";
  std::filesystem::remove_all(FilePath());
  Restart();  // the start writes the file from the stored bytes
  std::string bytes, error;
  ASSERT_TRUE(league_file::ReadFile(FilePath(), bytes, error)) << error;
  league::LeagueModeProgress onDisk;
  // Decoded straight from the disk and not through the league, which could answer from its stored
  // copy.
  ASSERT_TRUE(league_file::Decode(bytes, onDisk, error)) << error;
  EXPECT_EQ(onDisk.matchNo, 2);
  EXPECT_FALSE(game().storage->failing());
}

TEST_F(LeagueTest, TooFewFightersRefuseTheLeagueAndStoreNothing) {
  // One fewer than a league needs.
  FightHub::config().storyMode.selectableCharactersInVersusMode.resize(9);
  bool called = false;
  EXPECT_FALSE(league().StartNewLeague([&] { called = true; }));
  // The callback belongs to a league that has started, so a refusal must not run it.
  EXPECT_FALSE(called);
  EXPECT_EQ(league().refusal(), "league not started: it needs 10 versus fighters, there are 9");
  EXPECT_TRUE(Logged(league().refusal()));
  EXPECT_FALSE(league().hasProgress);
  EXPECT_TRUE(league().players.empty());
  EXPECT_FALSE(std::filesystem::exists(FilePath()));
  // A tenth entry is enough, and a start that succeeds also clears the earlier refusal text.
  FightHub::config().storyMode.selectableCharactersInVersusMode.push_back(9);
  EXPECT_TRUE(league().StartNewLeague(nullptr));
  EXPECT_TRUE(league().refusal().empty());
}

TEST_F(LeagueTest, TheStartUpStepLoadsTheLeague) {
  ASSERT_TRUE(league().StartNewLeague(nullptr));
  Restart();
  // InitData loads the stored league by itself. This test makes no call to LoadProgressData.
  FightHub::config().InitData();
  EXPECT_TRUE(league().hasProgress);
  EXPECT_EQ(league().players.size(), 10u);
}

// A season played frame by frame as the game stores it: frame 0 creates the
// league, frames 1 to 9 each record a won round with the hub's win counter,
// frame 10 takes the reward. Each frame ends with the one commit.
constexpr int kRewardFrame = 10;
// Coins paid with the reward, and the amount by which the tests expect the balance to differ.
constexpr int kReward = 900;

void PlayFrame(Game& game, int frame) {
  LeagueMode& league = FightHub::config().leagueMode;
  if (frame == 0) {
    FightHub::config().player1Character = FightHub::config().characters[0].get();
    league.StartNewLeague(nullptr);
  } else if (frame < kRewardFrame) {
    league.GoToNextMatch(true);
    // A frame from 1 to 9 records one round, so its number is also the count of rounds won so far.
    // The counter and matchNo must agree after any commit.
    Prefs().SetInt(FightHub::kTotalWinsKey, frame);
  } else {
    // The coins and the flag change in the same frame and so share one commit. Split over two, a
    // kill between them could pay twice or not at all.
    Coins().AddCoins(kReward);
    league.progress->recievedReward = true;
    league.SaveProgressData();
  }
  game.EndFrame();
}

// Boots a game on an existing folder, with a fixed seed and a captured log. Returns null when the
// boot fails, and the error text is dropped.
std::unique_ptr<Game> BootOn(const std::filesystem::path& folder) {
  GameOptions options;
  options.dataFolder = folder;
  options.seed = 7;
  options.captureLog = true;
  std::string error;
  return BootGame(options, error);
}

// Reads the progress from the file alone, without a game. False when the file is missing and also
// when it cannot be decoded.
bool ReadLeagueFile(const std::filesystem::path& folder, league::LeagueModeProgress& progress) {
  std::string bytes, error;
  return league_file::ReadFile(folder / "leagueModeProgress.prog", bytes, error) &&
         league_file::Decode(bytes, progress, error);
}

// The parameter is the number of the frame in which the game is killed.
class KillBetweenCommitsTest : public ::testing::TestWithParam<int> {};

// The game is killed right after a frame's database commit, before the league
// file is written; the next start must find league, wins and coins in agreement.
TEST_P(KillBetweenCommitsTest, TheNextStartFindsTheLeagueAndTheRewardsInAgreement) {
  const int killed = GetParam();
  testing::TempFolder folder;
  // The game runs in a child process, so that the kill does not end the test itself.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::unique_ptr<Game> game = BootOn(folder.path());
    // _exit leaves at once, without the exit handlers of the test program copied by the fork. The
    // codes 3 and 4 tell a failed boot from a kill that never came, and the parent prints the
    // status.
    if (!game) ::_exit(3);
    FightHub::config().InitData();
    for (int frame = 0; frame < killed; ++frame) PlayFrame(*game, frame);
    // Set only now, so the earlier frames write their files as usual. SIGKILL cannot be caught, so
    // nothing is tidied up between the commit and the file.
    game->storage->beforeFileWrite = [] { ::raise(SIGKILL); };
    PlayFrame(*game, killed);
    ::_exit(4);  // not reached: the kill comes first
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended with status " << status;

  league::LeagueModeProgress before;
  if (killed == 0) {
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "leagueModeProgress.prog"));
  } else {
    ASSERT_TRUE(ReadLeagueFile(folder.path(), before));
    // The file is one frame behind the database: killed in frame 5, it still holds round 4. Killed
    // in the reward frame, it holds round 9 without the reward.
    EXPECT_EQ(before.matchNo, std::min(killed - 1, 9)) << "the kill landed before the file was written";
    EXPECT_FALSE(before.recievedReward);
  }

  std::unique_ptr<Game> game = BootOn(folder.path());
  ASSERT_TRUE(game);
  league::LeagueModeProgress after;
  // Read before InitData, so it is the boot that brings the file up to date and not the loading of
  // the league.
  ASSERT_TRUE(ReadLeagueFile(folder.path(), after)) << "the start rewrote the file from the stored bytes";
  // The reward frame plays no round, so frame 10 still means nine rounds.
  const int rounds = std::min(killed, 9);
  EXPECT_EQ(after.matchNo, rounds);
  EXPECT_EQ(game->storage->prefs().GetInt(FightHub::kTotalWinsKey), rounds);
  EXPECT_EQ(after.recievedReward, killed == kRewardFrame);
  // The reward is paid once or not at all, together with the flag checked above.
  EXPECT_EQ(game->storage->coins().GetCoins(),
            FightHub::config().startingCoins + (killed == kRewardFrame ? kReward : 0));
  FightHub::config().InitData();
  EXPECT_TRUE(FightHub::config().leagueMode.hasProgress);
  EXPECT_EQ(FightHub::config().leagueMode.matchNo, rounds);
}

// The creation, the first round, one in the middle, the last round and the reward.
INSTANTIATE_TEST_SUITE_P(League, KillBetweenCommitsTest, ::testing::Values(0, 1, 5, 9, kRewardFrame));

// The raw bytes of a file, or an empty string when it cannot be opened.
std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  // The temporary stream is closed at the end of the statement, so the bytes are written when the
  // function returns.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs a statement on the game's database through a connection of its own. It is used after the
// game has been closed.
void Sql(const std::filesystem::path& folder, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((folder / "prefs.db").c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// Damage done while the game is not running. The league is stored twice: the
// committed bytes in prefs.db and the file. At the next start the file agrees
// with the committed bytes whatever happened to it; a damaged stored copy gives
// way to a sound file; the league is lost only when both are damaged.
struct StartDamage {
  // Also becomes part of the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  // Damages the folder of a league committed at round 3; `older` is the file of round 2.
  std::function<void(const std::filesystem::path& folder, const std::string& older)> damage;
  int rounds;          // the rounds of the league the start loads, -1 for none
  bool damagedKept;    // the damaged file is kept as leagueModeProgress.prog.damaged
};

// gtest finds this overload and prints the case by its name instead of dumping its bytes.
void PrintTo(const StartDamage& damage, std::ostream* out) { *out << damage.name; }
class StartRepairTest : public ::testing::TestWithParam<StartDamage> {};

TEST_P(StartRepairTest, TheFileAgreesWithTheCommitAndALeagueIsLostOnlyWithBothCopies) {
  testing::TempFolder folder;
  const std::filesystem::path file = folder.path() / "leagueModeProgress.prog";
  std::string older, committed;
  {
    // The inner block destroys this game before the folder is damaged, so the damage falls between
    // two runs.
    std::unique_ptr<Game> game = BootOn(folder.path());
    ASSERT_TRUE(game);
    FightHub::config().InitData();
    for (int frame = 0; frame <= 3; ++frame) {
      PlayFrame(*game, frame);
      // PlayFrame has ended the frame by now, so this is the finished file of round 2.
      if (frame == 2) older = ReadBytes(file);
    }
    committed = ReadBytes(file);
  }
  // If the two files were the same, the cases that put the older one back would show nothing.
  ASSERT_NE(older, committed);
  GetParam().damage(folder.path(), older);
  std::unique_ptr<Game> game = BootOn(folder.path());
  ASSERT_TRUE(game);
  FightHub::config().InitData();
  LeagueMode& league = FightHub::config().leagueMode;
  // Both outcomes fit in one number: the round that was loaded, or -1 for no league.
  EXPECT_EQ(league.hasProgress ? league.matchNo : -1, GetParam().rounds);
  EXPECT_EQ(std::filesystem::exists(folder.path() / "leagueModeProgress.prog.damaged"), GetParam().damagedKept);
  if (GetParam().rounds >= 0) {
    const std::string onDisk = ReadBytes(file);
    // Loading round 3 means that the committed bytes won, and round 2 that the older file did.
    // Either way the file must match byte for byte.
    EXPECT_EQ(onDisk, GetParam().rounds == 3 ? committed : older) << "the file agrees with the stored league";
  }
  // Whatever was lost, the next league is stored and written as usual.
  if (league.hasProgress) {
    league.GoToNextMatch(true);
    game->EndFrame();
  } else {
    // Frame 0 chooses a fighter and starts a new league, so it works after a total loss.
    PlayFrame(*game, 0);
  }
  // Reset first: a plain assignment would boot the second game on the folder while the first one
  // was still alive.
  game.reset();
  game = BootOn(folder.path());
  FightHub::config().InitData();
  EXPECT_TRUE(FightHub::config().leagueMode.hasProgress);
  for (const std::string& line : game->log.Lines()) {
    // This is the log of the latest boot. After a normal frame the two copies agree, so it must
    // not mention a repair.
    EXPECT_EQ(line.find("does not hold what"), std::string::npos) << "a sound pair needs no repair: " << line;
  }
}

INSTANTIATE_TEST_SUITE_P(
    League, StartRepairTest,
    ::testing::Values(
        StartDamage{"FileTruncated",
                    [](const std::filesystem::path& f, const std::string&) {
                      // The cut file cannot be decoded, so the stored copy replaces it and the
                      // damaged one is kept.
                      const std::string bytes = ReadBytes(f / "leagueModeProgress.prog");
                      WriteBytes(f / "leagueModeProgress.prog", bytes.substr(0, bytes.size() / 2));
                    },
                    3, true},
        // What a database rolled back to an earlier commit (a damaged -wal) leaves, seen from the other side.
        StartDamage{"FileOfAnOlderRound",
                    [](const std::filesystem::path& f, const std::string& older) {
                      // An older file is sound in itself, so it is simply overwritten with round 3
                      // and nothing is kept aside.
                      WriteBytes(f / "leagueModeProgress.prog", older);
                    },
                    3, false},
        StartDamage{"FileRemoved",
                    [](const std::filesystem::path& f, const std::string&) {
                      // A missing file is written again from the stored copy, and there is nothing
                      // to keep.
                      std::filesystem::remove(f / "leagueModeProgress.prog");
                    },
                    3, false},
        StartDamage{"FolderAtTheFile",
                    [](const std::filesystem::path& f, const std::string&) {
                      std::filesystem::remove(f / "leagueModeProgress.prog");
                      // The inner folder keeps the obstacle from being empty. It is moved aside
                      // like a damaged file, so the file can be written.
                      std::filesystem::create_directories(f / "leagueModeProgress.prog" / "inside");
                    },
                    3, true},
        StartDamage{"StoredCopyDamaged",
                    [](const std::filesystem::path& f, const std::string&) {
                      // Cuts the stored bytes to the first 200. The file is still sound and
                      // carries round 3.
                      Sql(f, "UPDATE files SET bytes = substr(bytes, 1, 200)");
                    },
                    3, false},
        StartDamage{"StoredCopyDamagedFileOlder",
                    [](const std::filesystem::path& f, const std::string& older) {
                      // With the stored copy cut, the older file is the only sound one left, so
                      // the league goes back to round 2.
                      Sql(f, "UPDATE files SET bytes = substr(bytes, 1, 200)");
                      WriteBytes(f / "leagueModeProgress.prog", older);
                    },
                    2, false},
        StartDamage{"BothDamaged",
                    [](const std::filesystem::path& f, const std::string&) {
                      Sql(f, "UPDATE files SET bytes = substr(bytes, 1, 200)");
                      // Neither copy can be decoded, so no league is loaded, and the damaged file
                      // is still kept.
                      WriteBytes(f / "leagueModeProgress.prog", "not a league");
                    },
                    -1, true}),
    [](const ::testing::TestParamInfo<StartDamage>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brawlnova
