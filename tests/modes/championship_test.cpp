/*
 * Drives the championship through the hub's configuration, the state that the fixture, the mode
 * and the difficulty setting share. InitPlayers draws an eight-fighter bracket from the game's
 * random source, and FinishRound takes the player's result, settles the other battles and opens
 * the next round, 8 to 4 to 2 to 1. Seeding right before the draw makes each bracket repeatable,
 * so loops over seeds can check rules that hold for any draw and rates that hold on average.
 */
#include <gtest/gtest.h>

#include <set>

#include "framework/fight_hub.h"
#include "framework/game.h"
#include "framework/services.h"
#include "support/game_harness.h"

namespace brawlnova {
namespace {

using testing::GameTest;

// The base SetUp runs first because the lines after it already use the configuration and its
// characters.
class ChampionshipTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    FightHub::config().player1Character = FightHub::config().characters[3].get();
    FightHub::config().aiOptions.Init();
  }
  ChampionshipMode& cup() { return FightHub::config().championshipMode; }
  CharacterInfo* me() { return FightHub::GetPlayer1(); }
};

TEST_F(ChampionshipTest, EveryBracketHoldsEightDistinctFightersWithThePlayerOnce) {
  std::set<int> slots;
  for (std::uint64_t seed = 1; seed <= 200; ++seed) {
    game().random.Seed(seed);
    ASSERT_TRUE(cup().InitPlayers());
    ASSERT_EQ(cup().players.size(), 8u);
    EXPECT_EQ(std::set<CharacterInfo*>(cup().players.begin(), cup().players.end()).size(), 8u);
    const auto mine = std::find(cup().players.begin(), cup().players.end(), me());
    ASSERT_NE(mine, cup().players.end());
    EXPECT_EQ(std::count(cup().players.begin(), cup().players.end(), me()), 1);
    const size_t slot = mine - cup().players.begin();
    slots.insert(static_cast<int>(slot));
    // Neighbours in the list fight each other, and flipping the lowest bit of an index gives its
    // neighbour: slot 4 meets 4 ^ 1 = 5, and slot 5 meets 4.
    EXPECT_EQ(cup().GetOpponentOfPlayerInEachRound(), cup().players[slot ^ 1]);
    ASSERT_EQ(cup().rounds.size(), 1u);
    EXPECT_EQ(cup().rounds[0].battles.size(), 4u);
    EXPECT_EQ(cup().roundNo, 0);
  }
  EXPECT_EQ(slots.size(), 8u);  // the player's slot is drawn, not fixed
}

TEST_F(ChampionshipTest, ThreeWonFightsMakeThePlayerChampionAtRisingDifficulty) {
  const AIDifficultyLevel expected[] = {AIDifficultyLevel::Easy, AIDifficultyLevel::Normal, AIDifficultyLevel::Hard};
  ASSERT_TRUE(cup().InitPlayers());
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(FightHub::config().aiOptions.selectedDifficultyLevel, expected[round]) << round;
    const auto* record = FightHub::config().aiOptions.selectedDifficulty;
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->difficultyLevel, expected[round]);
    // The stored preference is an index into difficultySettings. Comparing addresses shows that
    // the selected record is that very element and not an equal copy.
    EXPECT_EQ(&FightHub::config().aiOptions.difficultySettings[Prefs().GetInt("DifficultyLevel")], record);
    EXPECT_TRUE(Logged(std::string("set ai: ") + ToString(expected[round])));
    CharacterInfo* opponent = cup().GetOpponentOfPlayerInEachRound();
    ASSERT_NE(opponent, nullptr);
    EXPECT_NE(opponent, me());
    EXPECT_FALSE(cup().isFinished());
    // Finishing a round also moves the difficulty on, so the checks at the top of the loop must
    // run before this call.
    cup().FinishRound(true);
    EXPECT_EQ(cup().rounds[round].winners.size(), cup().rounds[round].battles.size());
    for (const auto& battle : cup().rounds[round].battles) {
      EXPECT_TRUE(battle.finish);
      EXPECT_TRUE(battle.winner == battle.p1 || battle.winner == battle.p2);
      EXPECT_TRUE(battle.loser == battle.p1 || battle.loser == battle.p2);
      EXPECT_NE(battle.winner, battle.loser);
    }
  }
  EXPECT_TRUE(cup().isFinished());
  // Three fights leave four rounds: rounds 0 to 2 hold 4, 2 and 1 battles, and round 3 holds just
  // the champion, listed as both player and winner.
  ASSERT_EQ(cup().rounds.size(), 4u);
  EXPECT_TRUE(cup().rounds[3].lastRound);
  EXPECT_EQ(cup().rounds[3].players, std::vector<CharacterInfo*>{me()});
  EXPECT_EQ(cup().rounds[3].winners, std::vector<CharacterInfo*>{me()});
  EXPECT_EQ(cup().rounds[2].battles.size(), 1u);
  EXPECT_EQ(cup().GetOpponentOfPlayerInEachRound(), nullptr);
  // Past the final nothing changes.
  cup().FinishRound(true);
  EXPECT_EQ(cup().roundNo, 3);
  EXPECT_EQ(cup().rounds.size(), 4u);
}

TEST_F(ChampionshipTest, LaterRoundNumbersKeepTheHardRecord) {
  for (int round : {3, 4, 50}) {
    // Going back to round 0 first keeps a Hard left by the previous pass from satisfying the check
    // when the second call does nothing.
    FightHub::SetAIDifficultyForChampionshipMode(0);
    FightHub::SetAIDifficultyForChampionshipMode(round);
    EXPECT_EQ(FightHub::config().aiOptions.selectedDifficultyLevel, AIDifficultyLevel::Hard) << round;
  }
}

TEST_F(ChampionshipTest, ComputerBattlesAreFairCoinFlipsDecidedWithThePlayers) {
  int firstWins = 0, battles = 0;
  for (std::uint64_t seed = 1; seed <= 1000; ++seed) {
    game().random.Seed(seed);
    ASSERT_TRUE(cup().InitPlayers());
    for (const auto& battle : cup().rounds[0].battles) EXPECT_FALSE(battle.finish);
    cup().FinishRound(true);
    for (const auto& battle : cup().rounds[0].battles) {
      // The player's battle follows the argument of FinishRound, so counting it would pull the
      // rate away from one half.
      if (battle.HasPlayer()) {
        EXPECT_EQ(battle.winner, me());
        continue;
      }
      firstWins += battle.winner == battle.p1;
      ++battles;
    }
  }
  EXPECT_EQ(battles, 1000 * 3);
  // With 3000 flips the standard deviation is about 0.009, so the 0.05 margin is more than five
  // deviations wide.
  EXPECT_NEAR(static_cast<double>(firstWins) / battles, 0.5, 0.05);
}

TEST_F(ChampionshipTest, ALostRoundDropsThePlayerOut) {
  ASSERT_TRUE(cup().InitPlayers());
  CharacterInfo* opponent = cup().GetOpponentOfPlayerInEachRound();
  cup().FinishRound(false);
  // The tournament goes on without the player: the round number still rises and the opponent takes
  // the place in the next round.
  EXPECT_EQ(cup().roundNo, 1);
  const auto& next = cup().rounds[1].players;
  EXPECT_EQ(std::count(next.begin(), next.end(), me()), 0);
  EXPECT_EQ(std::count(next.begin(), next.end(), opponent), 1);
  EXPECT_EQ(cup().GetOpponentOfPlayerInEachRound(), nullptr);
}

TEST_F(ChampionshipTest, TooFewFightersRefuseTheBracketAndKeepTheOldOne) {
  ASSERT_TRUE(cup().InitPlayers());
  // This has to be a copy, since a reference would compare the list with itself after the refused
  // call.
  const auto before = cup().players;
  // Seven entries are one short of the eight needed, and the entry added below reaches the limit
  // exactly.
  FightHub::config().storyMode.selectableCharactersInVersusMode = {0, 1, 2, 3, 4, 5, 6};
  EXPECT_FALSE(cup().InitPlayers());
  EXPECT_EQ(cup().refusal(), "championship not started: it needs 8 versus fighters, there are 7");
  EXPECT_TRUE(Logged(cup().refusal()));
  EXPECT_EQ(cup().players, before);
  FightHub::config().storyMode.selectableCharactersInVersusMode.push_back(7);
  EXPECT_TRUE(cup().InitPlayers());
}

}  // namespace
}  // namespace brawlnova
