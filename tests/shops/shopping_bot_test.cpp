// The autoplay bot's shopping on a real shop: the cheapest affordable steps, then
// a combo.
#include "framework/services.h"
#include "screens/autoplay/shopping.h"
#include "shop_fixture.h"

namespace brawlnova::testing {
namespace {

using ShoppingBot = ShopTest;

TEST_F(ShoppingBot, BuysTheCheapestStepsTheExperienceCoversAndAppliesThem) {
  SetExp(450);
  OpenUpgradeShop();
  ShopVisit visit;
  BuyCheapestSteps(Screen<UpgradeShopScreen>(), visit);
  // 100 each for strength, speed and technique; then every next step costs 200 > 150.
  EXPECT_EQ(visit.steps, (std::vector<std::string>{"strength +1", "speed +1", "technique +1"}));
  EXPECT_EQ(visit.spentOnSteps, 300);
  EXPECT_EQ(exp(), 150);
  EXPECT_EQ(Fighter(0).upgradingTechnique.currentLevel, 1);
  EXPECT_EQ(Fighter(0).upgradingPowerCombo1.currentLevel, 0);
  EXPECT_EQ(visit.Describe(exp()), "shop: strength +1, speed +1, technique +1 (300 exp); 150 exp left");

  ShopVisit nothing;
  BuyCheapestSteps(Screen<UpgradeShopScreen>(), nothing);
  EXPECT_TRUE(nothing.steps.empty());
  EXPECT_EQ(exp(), 150);
  EXPECT_EQ(nothing.Describe(exp()), "shop: no upgrade; 150 exp left");
}

TEST_F(ShoppingBot, UnlocksTheCheapestComboByExperienceElseByCoinsAboveTheReserveAndChoosesIt) {
  SetExp(300);
  Coins().SetCoins(100);
  OpenShop("SpecialMoveShopButton", "SpecialMoveShopScreen");
  auto& shop = Screen<SpecialMoveShopScreen>();
  ShopVisit visit;
  ASSERT_TRUE(UnlockCheapestCombo(shop, 40, visit));
  const ComboShopManager& combos = FightHub::config().comboShopManager;
  EXPECT_EQ(visit.combo, combos.combos1[1].move.moveName) << "250 exp, the cheapest of both slots";
  EXPECT_EQ(visit.comboPrice, "250 exp");
  EXPECT_EQ(Fighter(0).GetFirstComboIndex(), 1);
  EXPECT_EQ(exp(), 50);

  // No combo within 50 exp; by coins each would leave less than 40 of the 100.
  ShopVisit none;
  EXPECT_FALSE(UnlockCheapestCombo(shop, 40, none));
  EXPECT_TRUE(none.combo.empty());
  EXPECT_EQ(coins(), 100);
  // With 10 held back: the cheapest by coins, slot 2's combo 1 at 80, chosen for slot 2.
  ShopVisit second;
  ASSERT_TRUE(UnlockCheapestCombo(shop, 10, second));
  EXPECT_EQ(second.combo, combos.combos2[1].move.moveName);
  EXPECT_EQ(second.comboPrice, "80 coins");
  EXPECT_EQ(coins(), 20);
  EXPECT_EQ(Fighter(0).GetSecondComboIndex(), 1);
  EXPECT_EQ(Fighter(0).GetFirstComboIndex(), 1);
}

}  // namespace
}  // namespace brawlnova::testing
