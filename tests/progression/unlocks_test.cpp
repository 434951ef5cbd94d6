/*
 * Checks the combo shop and the cloth shop. Combos form two lists, and each entry's state is a
 * string in Prefs under a key made from list and position. Init writes these states on the first
 * run and later loads them into isUnlocked, so a test has to call it before buying and again after
 * Restart. Purchases draw on the experience pool or the coins and then run one of two callbacks.
 */
#include <gtest/gtest.h>

#include "bridge/global_info.h"
#include "framework/services.h"
#include "support/game_harness.h"

namespace brawlnova {
namespace {

class ComboShopTest : public testing::GameTest {
 protected:
  ComboShopManager& shop() { return FightHub::config().comboShopManager; }
};

TEST_F(ComboShopTest, FreshInstallationOwnsComboZeroOfEachList) {
  ASSERT_EQ(shop().combos1.size(), 4u);
  ASSERT_EQ(shop().combos2.size(), 4u);
  shop().Init();
  EXPECT_TRUE(Logged("First init combo shop"));
  EXPECT_EQ(Prefs().GetInt("FIRST_INIT_COMBO_SHOP"), 1);
  for (int which : {0, 1}) {
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(Prefs().GetString(shop().GetComboKey(which, i)), i == 0 ? "UNLOCKED" : "LOCKED");
      EXPECT_EQ(shop().isComboUnlocked(which, i), i == 0);
    }
  }
  // Lists count from 0 in calls but from 1 in keys, so list 1, entry 2 becomes COMBO_2_2. A list
  // that does not exist gives an empty key.
  EXPECT_EQ(shop().GetComboKey(1, 2), "COMBO_2_2");
  EXPECT_EQ(shop().GetComboKey(2, 0), "");
}

TEST_F(ComboShopTest, BuyingWithExperienceOrCoinsRunsTheRightAction) {
  shop().Init();
  shop().combos1[1].experiencePrice = 100;
  // The prices sit on both sides of the balance: with 100 experience, a price of 101 fails and 100
  // succeeds, leaving 0.
  shop().combos1[2].experiencePrice = 101;
  shop().combos2[3].coinPrice = 30;
  Experience().IncreaseExp(100);
  Coins().SetCoins(29);

  int succeeded = 0, failed = 0;
  // The callbacks only count, so each purchase shows whether it ran the success or the failure
  // action.
  auto ok = [&] { ++succeeded; };
  auto no = [&] { ++failed; };
  shop().UnlockComboByExp(0, 2, ok, no);
  EXPECT_EQ(failed, 1);
  EXPECT_FALSE(shop().isComboUnlocked(0, 2));
  shop().UnlockComboByExp(0, 1, ok, no);
  EXPECT_EQ(succeeded, 1);
  EXPECT_EQ(Experience().GetExp(), 0);
  EXPECT_TRUE(shop().combos1[1].isUnlocked);
  EXPECT_TRUE(Logged("unlock combo: COMBO_1_1"));

  shop().UnlockComboByCoin(1, 3, ok, no);
  EXPECT_EQ(failed, 2);
  Coins().SetCoins(30);
  shop().UnlockComboByCoin(1, 3, ok, no);
  EXPECT_EQ(succeeded, 2);
  EXPECT_EQ(Coins().GetCoins(), 0);
  shop().UnlockComboByCoin(1, 3, nullptr, nullptr);  // callbacks are optional
  EXPECT_EQ(shop().GetUnlockCoinPrice(5, 0), 0);
}

TEST_F(ComboShopTest, UnlocksAreSharedAndReloadedAfterARestart) {
  shop().Init();
  shop().UnlockCombo(1, 2);
  Prefs().SetString("COMBO_1_3", "GIFTED");  // a value this version does not know
  Restart();
  FightHub::config().comboShopManager.Init();
  ComboShopManager& reloaded = FightHub::config().comboShopManager;
  EXPECT_TRUE(reloaded.combos2[2].isUnlocked);
  EXPECT_TRUE(reloaded.combos1[0].isUnlocked);
  EXPECT_FALSE(reloaded.combos1[1].isUnlocked);
  // The unknown value is left in storage but counts as locked.
  EXPECT_EQ(Prefs().GetString("COMBO_1_3"), "GIFTED");
  EXPECT_FALSE(reloaded.isComboUnlocked(0, 3));
}

TEST_F(ComboShopTest, EntriesAddedLaterStartLocked) {
  shop().Init();
  Restart();
  ComboShopManager& grown = FightHub::config().comboShopManager;
  // The new entry is a copy of combo 0, yet its state comes from its position: COMBO_1_4 has no
  // stored value, so Init writes it as locked.
  grown.combos1.push_back(grown.combos1[0]);
  grown.Init();
  EXPECT_EQ(Prefs().GetString("COMBO_1_4"), "LOCKED");
  EXPECT_FALSE(grown.combos1[4].isUnlocked);
}

class ClothShopTest : public testing::GameTest {};

TEST_F(ClothShopTest, FirstRunLogsEveryBodyKeyInOrderAndStoresNothing) {
  auto& characters = FightHub::config().characters;
  // Two fighters with two and three body items keep the expected log short: five keys, fighter by
  // fighter.
  characters.resize(2);
  characters[0]->clothCollection.bodyItems.resize(2);
  characters[1]->clothCollection.bodyItems.resize(3);
  ClearLog();
  FightHub::config().clothShopManager.Init();
  EXPECT_EQ(LogLines(), (std::vector<std::string>{"CLOTH_BODY_0_0", "CLOTH_BODY_0_1", "CLOTH_BODY_1_0",
                                                  "CLOTH_BODY_1_1", "CLOTH_BODY_1_2"}));
  EXPECT_FALSE(Prefs().HasKey("FIRST_INIT_CLOTH_SHOP"));
  // Init does not store this flag itself, so the test sets it to reach the silent path of later
  // runs.
  Prefs().SetInt("FIRST_INIT_CLOTH_SHOP", 1);
  ClearLog();
  FightHub::config().clothShopManager.Init();
  EXPECT_TRUE(LogLines().empty());
}

}  // namespace
}  // namespace brawlnova
