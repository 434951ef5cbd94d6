/*
 * Checks one upgradable stat: its level, the price of the next levels and the value each level
 * gives. The shop path collects pending levels with plus and minus and pays for them together in
 * Upgrade, while IncreaseLevel pays for a single level at once. Pending levels are counted in
 * upgradeTemp, where 1 means that none is pending. Payments come from the shared experience pool
 * and coins, and the level is stored under the stat's key.
 */
#include <gtest/gtest.h>

#include "bridge/global_info.h"
#include "framework/services.h"
#include "support/game_harness.h"

namespace brawlnova {
namespace {

class UpgradingStatTest : public testing::GameTest {
 protected:
  // The index in every list is the level, so the lists need the same length. Entry 0 of the prices
  // is the starting level, which nobody buys; a level costs 5 coins throughout.
  UpgradingStat Ladder(std::vector<int> exp, std::vector<float> values) {
    UpgradingStat stat;
    stat.name = "strength";
    stat.key = "upgradingStrength_Test";
    stat.expForEachLevel = exp;
    stat.coinForEachLevel = std::vector<int>(exp.size(), 5);
    stat.statValues = std::move(values);
    stat.upgradeTemp = 1;
    return stat;
  }
};

TEST_F(UpgradingStatTest, ShopPlusMinusAndCommitFollowTheWorkedExample) {
  UpgradingStat stat = Ladder({0, 100, 200, 400}, {10, 20, 30, 40});
  Experience().IncreaseExp(1000);

  struct Press {
    bool plus;
    int returned, upgradeTemp, actualSpending, total;
  };
  // Each press returns the price of the next level still to add, or -1 when there is none. Three
  // plus presses from level 0 select levels 1 to 3: the last one costs 400 and all together 100 +
  // 200 + 400 = 700.
  const Press presses[] = {
      {true, 200, 2, 100, 100},
      {true, 400, 3, 200, 300},
      {true, -1, 4, 400, 700},  // the maximum level: the shop shows "MAX"
      {false, 400, 3, 200, 300},
      {true, -1, 4, 400, 700},
  };
  for (const Press& press : presses) {
    const int returned = press.plus ? stat.GetIncreaseExpTemp() : stat.GetDecreaseExpTemp();
    EXPECT_EQ(returned, press.returned);
    EXPECT_EQ(stat.upgradeTemp, press.upgradeTemp);
    EXPECT_EQ(stat.GetActualSpendingExp(), press.actualSpending);
    EXPECT_EQ(stat.GetTotalUpgradeExp(), press.total);
  }
  // Level 0 plus three pending levels reads the value at index 3, which is 40.
  EXPECT_EQ(stat.GetValueByUpgradeTemp(), 40);
  EXPECT_FALSE(stat.GetDisableDecrease());

  // Committing takes 700 of the 1000 experience, adds the three pending levels and returns the
  // counter to its idle value 1.
  stat.Upgrade();
  EXPECT_EQ(stat.currentLevel, 3);
  EXPECT_EQ(stat.upgradeTemp, 1);
  EXPECT_TRUE(stat.GetDisableDecrease());
  EXPECT_EQ(Experience().GetExp(), 300);
  EXPECT_EQ(Prefs().GetInt("upgradingStrength_Test"), 3);
  EXPECT_TRUE(Logged("upgrade strength currentlevel: 0 to 3 exp: 700"));

  stat.Upgrade();  // nothing pending
  EXPECT_EQ(Experience().GetExp(), 300);
}

TEST_F(UpgradingStatTest, AtTheMaximumLevelNothingMoreCanBeBought) {
  UpgradingStat stat = Ladder({0, 100, 200, 400}, {10, 20, 30, 40});
  // Four entries make 3 the last level. Even a huge balance is not enough there, because no next
  // level exists.
  stat.currentLevel = 3;
  EXPECT_TRUE(stat.isMaxLevel());
  EXPECT_EQ(stat.GetUpdradableLevel(), 0);
  EXPECT_FALSE(stat.isExpEnough(1000000));
  EXPECT_FALSE(stat.isCoinEnough(1000000));
  EXPECT_EQ(stat.GetExpOfNextLevel(), 0);
  EXPECT_EQ(stat.GetExpByUpgradeTemp(), -1);
  stat.IncreaseLevel("exp");
  EXPECT_EQ(stat.currentLevel, 3);

  stat.currentLevel = 1;
  EXPECT_FALSE(stat.isMaxLevel());
  EXPECT_EQ(stat.GetUpdradableLevel(), 2);
  EXPECT_TRUE(stat.isExpEnough(200));
  EXPECT_FALSE(stat.isExpEnough(199));
  EXPECT_EQ(stat.GetExpOfNextLevel(), 200);
  EXPECT_EQ(stat.GetExpByUpgradeTemp(), 200);
}

TEST_F(UpgradingStatTest, DirectLevelChangesPayAndStore) {
  UpgradingStat stat = Ladder({0, 100, 200, 400}, {10, 20, 30, 40});
  Experience().IncreaseExp(150);
  Coins().SetCoins(20);
  // Experience pays 100 of 150 for level 1, coins pay 5 of 20 for level 2, and the free step to
  // level 3 costs nothing.
  stat.IncreaseLevel("exp");
  stat.IncreaseLevel("coin");
  stat.IncreaseLevel("free");
  EXPECT_EQ(stat.currentLevel, 3);
  EXPECT_EQ(Experience().GetExp(), 50);
  EXPECT_EQ(Coins().GetCoins(), 15);
  EXPECT_TRUE(Logged("increase level to: 3"));
  stat.DecreaseLevel();
  EXPECT_EQ(stat.GetLevel(), 2);
  EXPECT_TRUE(Logged("decrease level to: 2"));
  stat.reset();
  // After the reset the level is already 0 and must not go below it.
  stat.DecreaseLevel();
  EXPECT_EQ(stat.GetLevel(), 0);
  EXPECT_EQ(Experience().GetExp(), 50);  // nothing refunded
  Coins().SetCoins(4);
  stat.IncreaseLevel("coin");
  EXPECT_EQ(stat.GetLevel(), 0) << "a level the coins do not cover is not given";
  EXPECT_EQ(Coins().GetCoins(), 4);
}

TEST_F(UpgradingStatTest, ValuesByLevelByDifficultyAndByPendingLevels) {
  UpgradingStat five = Ladder({0, 1, 2, 3, 4}, {1, 2, 3, 4, 5});
  // The three difficulties read the last three of the five values, Easy the third and Hard the
  // last. An unknown difficulty reads the first.
  EXPECT_EQ(five.GetStatValueOfDifficulty(GameDifficulty::Easy), 3);
  EXPECT_EQ(five.GetStatValueOfDifficulty(GameDifficulty::Normal), 4);
  EXPECT_EQ(five.GetStatValueOfDifficulty(GameDifficulty::Hard), 5);
  EXPECT_EQ(five.GetStatValueOfDifficulty(static_cast<GameDifficulty>(9)), 1);
  EXPECT_EQ(five.GetMaxStatValue(), 5);

  // 0 lies below the idle value 1 and would point to level -1; the first value is used instead.
  five.upgradeTemp = 0;
  EXPECT_EQ(five.GetValueByUpgradeTemp(), 1);

  // A stored level outside the ladder reads the first value.
  Prefs().SetInt(five.key, 9);
  EXPECT_EQ(five.GetStatValueOfCurrentLevel(), 1);
  Prefs().SetInt(five.key, 2);
  EXPECT_EQ(five.GetStatValueOfCurrentLevel(), 3);
  // Reading the value also loaded the stored level into currentLevel.
  EXPECT_EQ(five.currentLevel, 2);
}

}  // namespace
}  // namespace brawlnova
