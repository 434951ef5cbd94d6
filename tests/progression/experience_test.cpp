/*
 * Checks the experience earned by a won fight and the pool it is credited to. WinFight replays a
 * fight in the required order: reset, one life ratio per round, the special moves, then the final
 * sum. That sum is the average of the rounds plus the special moves, changed by the bonuses of
 * game mode and difficulty, which a test therefore sets first. The result waits in
 * latestEarnedExperience until IncreaseExp adds it to the pool, which is kept in Prefs under
 * total_exp.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "framework/fight_hub.h"
#include "bridge/global_info.h"
#include "framework/services.h"
#include "support/game_harness.h"

namespace brawlnova {
namespace {

class ExperienceTest : public testing::GameTest {
 protected:
  PlayerExperience& exp() { return FightHub::config().playerExperience; }
  ExpAndCoinConfigs& variables() { return FightHub::config().expAndCoinConfigs; }

  // Plays the recorded part of a won fight: rounds by life left, then special combos.
  void WinFight(std::initializer_list<std::pair<float, float>> rounds, int specials) {
    exp().ResetVariables();
    // The division happens in float and only its result is widened, so the rounding matches the
    // single-precision case tested below.
    for (auto [life, total] : rounds) exp().CalculateExperienceOfEachRound(static_cast<double>(life / total));
    for (int i = 0; i < specials; ++i) exp().IncreaseSpecialMoveCount();
    exp().CalculateFinalExperience();
  }
};

// Rounds give 80 and 50, average 65; three specials give 20 + 10 + 10, so the base is 105. Story
// adds 10 for the mode and 10 for Normal: 125. Versus halves base and difficulty bonus, 52.5 + 5,
// and drops the fraction: 57.
TEST_F(ExperienceTest, WorkedExampleInStoryAndVersus) {
  variables().SetDifficulty(GameDifficulty::Normal);
  FightHub::gameMode() = GameMode::StoryMode;
  WinFight({{800, 1000}, {500, 1000}}, 3);
  EXPECT_EQ(exp().latestEarnedExperience, 125);
  EXPECT_EQ(exp().latestEarnedExperienceBonus, 10);
  EXPECT_FALSE(exp().alreadyUpdateExp);
  EXPECT_EQ(exp().roundCount, 0);
  EXPECT_TRUE(Logged("final exp: 125 bonus : 10"));

  FightHub::gameMode() = GameMode::VersusMode;
  WinFight({{800, 1000}, {500, 1000}}, 3);
  EXPECT_EQ(exp().latestEarnedExperience, 57);
  EXPECT_EQ(exp().latestEarnedExperienceBonus, 5);
  EXPECT_TRUE(Logged("after total exp devided: 52.5"));
}

TEST_F(ExperienceTest, VersusAtHardHalvesTheBonusAndTheBase) {
  variables().SetDifficulty(GameDifficulty::Hard);
  FightHub::gameMode() = GameMode::VersusMode;
  WinFight({{800, 1000}, {500, 1000}}, 3);  // base 105
  EXPECT_EQ(exp().latestEarnedExperienceBonus, 10);
  // Half the base is 52.5 and half of Hard's bonus of 20 is 10; 62.5 is cut to 62.
  EXPECT_EQ(exp().latestEarnedExperience, 62);
}

TEST_F(ExperienceTest, RoundExperienceUsesTheSinglePrecisionLifeRatio) {
  // 0.29 in single precision lies slightly below its decimal value, so 100 times the widened ratio
  // is 28.99… and is cut to 28, not rounded to 29.
  exp().CalculateExperienceOfEachRound(static_cast<double>(290.0f / 1000.0f));
  exp().CalculateExperienceOfEachRound(static_cast<double>(800.0f / 1000.0f));
  EXPECT_EQ(exp().expOfEachRound[0], 28);
  EXPECT_EQ(exp().expOfEachRound[1], 80);
  EXPECT_EQ(exp().roundCount, 2);
}

TEST_F(ExperienceTest, AverageIsOverTheWonRoundsAndSpecialsAddUp) {
  // League adds no story bonus and does not halve, and the untouched difficulty is Easy with a
  // bonus of 0. What remains is the average plus the specials.
  FightHub::gameMode() = GameMode::LeagueMode;
  struct Case {
    int specials;
    int expected;
  };
  // Two won rounds (60 and 40) of a 2–1 fight average 50; specials: 0, 20, 20 + 10.
  for (const Case& c : {Case{0, 50}, Case{1, 70}, Case{2, 80}}) {
    WinFight({{600, 1000}, {400, 1000}}, c.specials);
    EXPECT_EQ(exp().latestEarnedExperience, c.expected) << c.specials;
  }
}

TEST_F(ExperienceTest, StoryBonusesGrowUntilTheMainMenu) {
  FightHub::gameMode() = GameMode::StoryMode;
  // A full-life round is worth 100. The story bonus rises by 10 with each fight until
  // ResetStoryMoveVariables takes it back to the first step.
  for (int bonus : {10, 20, 30}) {
    WinFight({{1000, 1000}}, 0);
    EXPECT_EQ(exp().latestEarnedExperience, 100 + bonus);
  }
  variables().ResetStoryMoveVariables();
  WinFight({{1000, 1000}}, 0);
  EXPECT_EQ(exp().latestEarnedExperience, 110);
}

TEST_F(ExperienceTest, PoolCreditsPersistAndMoreThanThreeRoundsStayBounded) {
  exp().IncreaseExp(120);
  EXPECT_TRUE(exp().alreadyUpdateExp);
  exp().DecreaseExp(20);
  Restart();
  EXPECT_EQ(FightHub::config().playerExperience.GetExp(), 100);
  FightHub::config().playerExperience.ResetExp();
  EXPECT_EQ(Prefs().GetInt("total_exp"), 0);

  // A fight configured with more rounds keeps the first three in its record.
  FightHub::gameMode() = GameMode::LeagueMode;
  // The kept rounds give 100, 50 and 75, average 75. Counting the fourth round's 25 as well would
  // lower the average to 62.
  WinFight({{1000, 1000}, {500, 1000}, {750, 1000}, {250, 1000}}, 0);
  EXPECT_EQ(exp().latestEarnedExperience, 75);
}

TEST_F(ExperienceTest, SpecialMoveExperience) {
  EXPECT_EQ(exp().CalculateTotalExperienceOfSpecialMove(), 0);
  exp().IncreaseSpecialMoveCount();
  EXPECT_EQ(exp().CalculateTotalExperienceOfSpecialMove(), 20);
  EXPECT_TRUE(Logged("increase special move count: 1"));
  exp().IncreaseSpecialMoveCount();
  exp().IncreaseSpecialMoveCount();
  // The first special is worth 20 and each later one 10, so three give 40.
  EXPECT_EQ(exp().CalculateTotalExperienceOfSpecialMove(), 40);
  EXPECT_TRUE(Logged("exp from special: 3 move: 40"));
}

// Settings and stored values at the limits of int: the counts stop there
// instead of wrapping (the sanitized build also stops on any overflow).
TEST_F(ExperienceTest, NumbersAtTheLimitStopThereInsteadOfWrapping) {
  constexpr int kMax = std::numeric_limits<int>::max();
  FightHub::gameMode() = GameMode::StoryMode;
  const struct {
    const char* what;
    std::function<void(PlayerExperience&, ExpAndCoinConfigs&)> set;
    int specials;
  } cases[] = {
      {"round experience", [](PlayerExperience& e, ExpAndCoinConfigs&) { e.maxEarningExp = kMax; }, 0},
      {"combo experience",
       [](PlayerExperience& e, ExpAndCoinConfigs&) { e.experienceForFirstSpecialMove = e.experienceForNextSpecialMove = kMax; },
       3},
      {"difficulty bonus", [](PlayerExperience&, ExpAndCoinConfigs& v) { v.bonusExp = {kMax, kMax, kMax}; }, 0},
      {"story bonus", [](PlayerExperience&, ExpAndCoinConfigs& v) { v.expBonus = kMax; v.expBonusCount = kMax; }, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    FightHub::gameMode() = GameMode::StoryMode;
    variables().SetDifficulty(GameDifficulty::Normal);
    // Has to follow Restart, which reloads the config and would discard the changed settings.
    c.set(exp(), variables());
    WinFight({{1000, 1000}}, c.specials);
    EXPECT_EQ(exp().latestEarnedExperience, kMax);
    exp().IncreaseExp(exp().latestEarnedExperience);
    // The second credit meets a pool that is already full, which is where a plain addition would
    // wrap.
    exp().IncreaseExp(exp().latestEarnedExperience);
    EXPECT_EQ(exp().GetExp(), kMax) << "the pool stops at the limit";
  }
  exp().ResetExp();
  exp().DecreaseExp(kMax);
  // From 0 the first withdrawal ends one above the smallest int; the second would go far below it
  // and has to stop at the minimum.
  exp().DecreaseExp(kMax);
  EXPECT_EQ(exp().GetExp(), std::numeric_limits<int>::min());
}

}  // namespace
}  // namespace brawlnova
