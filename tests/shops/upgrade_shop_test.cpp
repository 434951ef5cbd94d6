// The upgrade shop through its buttons: queuing, pricing, the total, applying,
// the stars and unlocking a locked fighter.
#include "framework/services.h"
#include "shop_fixture.h"

namespace brawlnova::testing {
namespace {

using UpgradeShop = ShopTest;

// The price label shows the cost of the next step and the total shows the sum of those already
// queued, so the two move in opposite directions when a step is taken back.
TEST_F(UpgradeShop, QueuingToTheLastLevelShowsMaxAndOneMinusStepShowsThatPriceAgain) {
  SetExp(5000);
  OpenUpgradeShop();
  // Strength costs 100, 200, 400, 700 for levels 1 to 4 (the last).
  EXPECT_EQ(Price("Strength"), "100");
  EXPECT_FALSE(Clickable(Row("Strength") + "DecreaseButton")) << "nothing queued yet";
  EXPECT_FALSE(UpgradeEnabled());
  struct Step {
    const char* price;
    const char* total;
  };
  // Each row is the state after one more tap. The total adds the price shown before the tap: 100,
  // then 100 + 200 = 300, 300 + 400 = 700 and 700 + 700 = 1400.
  const Step steps[] = {{"200", "100"}, {"400", "300"}, {"700", "700"}, {"MAX", "1400"}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.total);
    ASSERT_TRUE(Plus("Strength"));
    EXPECT_EQ(Price("Strength"), step.price);
    EXPECT_EQ(Total(), step.total);
    EXPECT_TRUE(UpgradeEnabled());
  }
  EXPECT_FALSE(Clickable(Row("Strength") + "IncreaseButton")) << "no step past the last level";
  const UpgradingStat& strength = Fighter(0).upgradingStrength;
  // upgradeTemp is one more than the number of queued steps: it rests at 1, so four steps from
  // level 0 give 5.
  EXPECT_EQ(strength.upgradeTemp, 5);

  // Takes back the last and dearest step, 700 of the 1400, and makes that step the next one to buy
  // again.
  ASSERT_TRUE(Minus("Strength"));
  EXPECT_EQ(Price("Strength"), "700");
  EXPECT_EQ(Total(), "700");
  EXPECT_TRUE(Clickable(Row("Strength") + "IncreaseButton"));
  // Takes back the steps worth 400, 200 and 100, which leaves the queue empty.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Minus("Strength"));
  EXPECT_EQ(Total(), "0");
  EXPECT_EQ(Price("Strength"), "100");
  EXPECT_FALSE(Clickable(Row("Strength") + "DecreaseButton"));
  EXPECT_FALSE(UpgradeEnabled()) << "nothing queued on any row, although the total is 0";
  EXPECT_EQ(exp(), 5000) << "queuing costs nothing";
}

// One row drives two stats that keep their own levels and queues, so every tap must move both, and
// price and total must count both.
TEST_F(UpgradeShop, TheComboPowerRowMovesBothComboStatsAndPricesTheirSum) {
  SetExp(5000);
  OpenUpgradeShop();
  EXPECT_EQ(Price("ComboPower"), "200") << "both stats' next level: 100 + 100";
  ASSERT_TRUE(Plus("ComboPower"));
  EXPECT_EQ(Fighter(0).upgradingPowerCombo1.upgradeTemp, 2);
  EXPECT_EQ(Fighter(0).upgradingPowerCombo2.upgradeTemp, 2);
  EXPECT_EQ(Total(), "200");
  // The next step costs 200 for each of the two stats.
  EXPECT_EQ(Price("ComboPower"), "400");
  // The pending bar averages both values against both maxima.
  const MaxStatValue& max = FightHub::config().maxStatValue;
  // Read before the purchase, so the bar shows the queued value: 1.1 for each combo at level 1,
  // set against the mean of the two maxima.
  const float fill = h.Find(Row("ComboPower") + "UpgradeBar")->GetComponent<Image>()->fillAmount;
  EXPECT_FLOAT_EQ(fill, static_cast<float>(((1.1 + 1.1) * 0.5) / ((max.maxComboPower1 + max.maxComboPower2) * 0.5)));
  ASSERT_TRUE(h.Click(std::string(kRows) + "UpgradeButton"));
  EXPECT_EQ(Fighter(0).upgradingPowerCombo1.currentLevel, 1);
  EXPECT_EQ(Fighter(0).upgradingPowerCombo2.currentLevel, 1);
  EXPECT_EQ(exp(), 4800);
}

// The button needs two things at once: at least one queued step and a total within the balance.
// The running totals here are 100, 300, 400 and 200 against 250 experience.
TEST_F(UpgradeShop, TheTotalTurnsRedPastTheExperienceAndWhiteAgainWhenBroughtDown) {
  SetExp(250);
  OpenUpgradeShop();
  const Color red{1, 0, 0, 1}, white{1, 1, 1, 1};
  ASSERT_TRUE(Plus("Strength"));  // 100
  EXPECT_EQ(TotalText()->color, white);
  EXPECT_TRUE(UpgradeEnabled());
  ASSERT_TRUE(Plus("Strength"));  // 300 > 250
  EXPECT_EQ(TotalText()->color, red);
  EXPECT_FALSE(UpgradeEnabled());
  ASSERT_TRUE(Plus("Speed"));  // 400, still red
  EXPECT_EQ(TotalText()->color, red);
  EXPECT_FALSE(UpgradeEnabled());
  // Steps come off in reverse order, so this removes Strength's second step at 200 and not the
  // first at 100: 400 − 200 = 200.
  ASSERT_TRUE(Minus("Strength"));  // 200 <= 250
  EXPECT_EQ(TotalText()->color, white);
  EXPECT_TRUE(UpgradeEnabled());
  // The disabled look: the label fades to 100/255.
  ASSERT_TRUE(Minus("Strength"));
  // The queue is empty now, so the button is disabled for the other reason, although the total is
  // within the balance.
  ASSERT_TRUE(Minus("Speed"));
  EXPECT_FALSE(UpgradeEnabled());
  EXPECT_FLOAT_EQ(h.Find(std::string(kRows) + "UpgradeButton/Text")->GetComponent<Text>()->color.a, 100 / 255.0f);
}

// Queues steps on three of the four rows and leaves Technique alone, which shows that one tap
// applies the whole queue and nothing else.
TEST_F(UpgradeShop, UpgradeAppliesEveryRowAtOnceAndARestartKeepsTheLevels) {
  SetExp(1000);
  OpenUpgradeShop();
  ASSERT_TRUE(Plus("Strength"));
  ASSERT_TRUE(Plus("Strength"));  // 100 + 200
  ASSERT_TRUE(Plus("Speed"));     // 100
  ASSERT_TRUE(Plus("ComboPower"));  // 100 + 100
  // Strength 300, Speed 100 and the combo row 200 make 600, which leaves 400 of the 1000.
  EXPECT_EQ(Total(), "600");
  ASSERT_TRUE(h.Click(std::string(kRows) + "UpgradeButton"));
  EXPECT_EQ(exp(), 400) << "the experience drops by the displayed total";
  EXPECT_EQ(h.Label("UpgradeShopScreen/TopBar/Exp"), "400") << "the bar is refreshed at once";
  EXPECT_EQ(Total(), "0");
  EXPECT_FALSE(UpgradeEnabled());
  // The prices now start from the new levels: Strength at level 2 asks for its third step, Speed
  // for its second, and Technique still for its first.
  EXPECT_EQ(Price("Strength"), "400");
  EXPECT_EQ(Price("Speed"), "200");
  EXPECT_EQ(Price("Technique"), "100");
  // Each stat logs one line however many steps it took, so Strength reports 0 to 2 for 300 at
  // once. The combo row logs two lines because it moves two stats.
  for (const char* line : {"upgrade strength currentlevel: 0 to 2 exp: 300", "upgrade speed currentlevel: 0 to 1 exp: 100",
                           "upgrade combo1 currentlevel: 0 to 1 exp: 100", "upgrade combo2 currentlevel: 0 to 1 exp: 100"}) {
    EXPECT_TRUE(h.Logged(line)) << line;
  }

  // After the restart the levels and the balance can only come from storage.
  RestartToMainMenu();
  EXPECT_EQ(exp(), 400);
  EXPECT_EQ(Fighter(0).upgradingStrength.currentLevel, 2);
  EXPECT_EQ(Fighter(0).upgradingSpeed.currentLevel, 1);
  EXPECT_EQ(Fighter(0).upgradingTechnique.currentLevel, 0);
  EXPECT_EQ(Fighter(0).upgradingPowerCombo2.currentLevel, 1);
}

// Queued steps belong to the visit to one fighter. Going to another portrait and back must leave
// no trace in the stats, or a later purchase would include steps that the player no longer sees.
TEST_F(UpgradeShop, AnotherFighterDropsTheQueuedStepsWithoutCost) {
  SetExp(1000);
  OpenUpgradeShop();
  ASSERT_TRUE(Plus("Strength"));
  ASSERT_TRUE(Plus("Technique"));
  ASSERT_TRUE(h.Click("UpgradeShopScreen/AllPanel/Portraits/Portrait1"));
  EXPECT_EQ(h.Label("UpgradeShopScreen/AllPanel/CharacterName"), Fighter(1).characterName);
  EXPECT_EQ(Total(), "0");
  EXPECT_FALSE(UpgradeEnabled());
  ASSERT_TRUE(h.Click("UpgradeShopScreen/AllPanel/Portraits/Portrait0"));
  // 1 is the resting value of upgradeTemp, meaning that no step is queued.
  EXPECT_EQ(Fighter(0).upgradingStrength.upgradeTemp, 1);
  EXPECT_EQ(Fighter(0).upgradingTechnique.upgradeTemp, 1);
  EXPECT_EQ(Fighter(0).upgradingStrength.currentLevel, 0);
  EXPECT_EQ(exp(), 1000);
}

TEST_F(UpgradeShop, AFighterAtTheLastLevelsShowsMaxWithoutButtonsAndThreeStars) {
  CharacterInfo& f = Fighter(0);
  for (UpgradingStat* s : {&f.upgradingStrength, &f.upgradingSpeed, &f.upgradingTechnique, &f.upgradingPowerCombo1,
                           &f.upgradingPowerCombo2}) {
    // Every stat is put on its last level, the table size less one, and stored before the shop
    // opens, so the rows are drawn complete from the start.
    s->currentLevel = static_cast<int>(s->expForEachLevel.size()) - 1;
    s->SaveLevel();
  }
  OpenUpgradeShop();
  for (const char* stat : {"Strength", "Speed", "Technique", "ComboPower"}) {
    SCOPED_TRACE(stat);
    EXPECT_EQ(Price(stat), "MAX");
    // The buttons are hidden here, not just disabled. A row that shows MAX only because of queued
    // steps needs its minus button to take them back; a row really at the last level has nothing
    // to undo.
    EXPECT_FALSE(h.IsActive(Row(stat) + "IncreaseButton"));
    EXPECT_FALSE(h.IsActive(Row(stat) + "DecreaseButton"));
    // At the last level the current bar must reach exactly as far as the bar of the stat's
    // maximum.
    EXPECT_FLOAT_EQ(h.Find(Row(stat) + "CurrentBar")->GetComponent<Image>()->fillAmount,
                    h.Find(Row(stat) + "MaxBar")->GetComponent<Image>()->fillAmount);
  }
  EXPECT_EQ(h.Label("UpgradeShopScreen/AllPanel/Stars"), "★★★");
  // A fresh fighter: one lit star.
  ASSERT_TRUE(h.Click("UpgradeShopScreen/AllPanel/Portraits/Portrait1"));
  EXPECT_EQ(h.Label("UpgradeShopScreen/AllPanel/Stars"), "★☆☆");
}

// Joaquín (fighter 4) is locked at the start: 300 experience or 60 coins.
TEST_F(UpgradeShop, ALockedFighterUnlocksForItsPriceAndTheNotEnoughPanelsChangeNothing) {
  constexpr const char* kPanel = "UpgradeShopScreen/AllPanel/UnlockPanel/";
  // One short of each price, so both purchases must be refused at the closest possible balance.
  SetExp(299);
  Coins().SetCoins(59);
  OpenUpgradeShop();
  ASSERT_TRUE(h.Click("UpgradeShopScreen/AllPanel/Portraits/Portrait4"));
  EXPECT_TRUE(h.IsActive(kPanel));
  EXPECT_FALSE(h.IsActive("UpgradeShopScreen/AllPanel/UpgradePanel"));
  EXPECT_EQ(h.Label(std::string(kPanel) + "ExpUnlockButton/ExpPrice"), "300");
  EXPECT_EQ(h.Label(std::string(kPanel) + "CoinUnlockButton/CoinPrice"), "60");

  struct Case {
    const char* button;
    const char* panel;
  };
  for (const Case& c : {Case{"ExpUnlockButton", "NotEnoughExpPanel"}, Case{"CoinUnlockButton", "NotEnoughCoinPanel"}}) {
    SCOPED_TRACE(c.panel);
    ASSERT_TRUE(h.Click(std::string(kPanel) + c.button));
    EXPECT_TRUE(h.IsActive(std::string("UpgradeShopScreen/") + c.panel));
    EXPECT_FALSE(h.IsActive("UpgradeShopScreen/AllPanel"));
    // The main panel, with the unlock buttons in it, is hidden until the message is closed, so the
    // second case depends on this tap.
    ASSERT_TRUE(h.Click(std::string("UpgradeShopScreen/") + c.panel + "/CloseButton"));
    EXPECT_FALSE(h.IsActive(std::string("UpgradeShopScreen/") + c.panel));
    EXPECT_TRUE(h.IsActive("UpgradeShopScreen/AllPanel"));
  }
  // A currency name that is neither of the two known ones must take nothing and unlock nothing.
  Screen<UpgradeShopScreen>().UnlockButtonCallback("gems");
  EXPECT_EQ(exp(), 299);
  EXPECT_EQ(coins(), 59);
  EXPECT_FALSE(FightHub::config().expAndCoinConfigs.IsCharacterUnlocked(4));

  // 100 − 60 leaves 40, and the experience stays at 299 because only the chosen currency pays.
  Coins().SetCoins(100);
  ASSERT_TRUE(h.Click(std::string(kPanel) + "CoinUnlockButton"));
  EXPECT_EQ(coins(), 40);
  EXPECT_EQ(exp(), 299);
  EXPECT_TRUE(FightHub::config().expAndCoinConfigs.IsCharacterUnlocked(4));
  EXPECT_FALSE(h.IsActive(kPanel));
  EXPECT_TRUE(h.IsActive("UpgradeShopScreen/AllPanel/UpgradePanel"));
  EXPECT_EQ(h.Label("UpgradeShopScreen/TopBar/Coins"), "40");

  // Fighter 5 by experience.
  SetExp(400);
  ASSERT_TRUE(h.Click("UpgradeShopScreen/AllPanel/Portraits/Portrait5"));
  ASSERT_TRUE(h.Click(std::string(kPanel) + "ExpUnlockButton"));
  EXPECT_EQ(exp(), 0);
  EXPECT_TRUE(FightHub::config().expAndCoinConfigs.IsCharacterUnlocked(5));
  // Reads the unlock and the coins back after a boot, so both must have been stored.
  RestartToMainMenu();
  EXPECT_TRUE(FightHub::config().expAndCoinConfigs.IsCharacterUnlocked(4));
  EXPECT_EQ(Coins().GetCoins(), 40);
}

TEST_F(UpgradeShop, TheTopBarShowsABalanceChangeMadeElsewhereOnTheNextFrame) {
  OpenUpgradeShop();
  Coins().SetCoins(777);
  SetExp(123);
  // The false text is written after the balances have changed, so it can only disappear if the
  // frame itself writes the label from the current balance.
  h.Find("UpgradeShopScreen/TopBar/Coins")->GetComponent<Text>()->text = "written by another";
  h.Frame();
  EXPECT_EQ(h.Label("UpgradeShopScreen/TopBar/Coins"), "777");
  EXPECT_EQ(h.Label("UpgradeShopScreen/TopBar/Exp"), "123");
}

TEST_F(UpgradeShop, TheConfirmationPanelAsksWithOneBasedLevelsAndRunsItsAction) {
  OpenUpgradeShop();
  auto& shop = Screen<UpgradeShopScreen>();
  int confirmed = 0;
  // Levels are passed counting from 0 and shown counting from 1, so 0 and 2 read as level 1 and 3.
  // The currency name decides which icon shows.
  shop.ShowUpgradeConfirmationPanel("Strength", 0, 2, "coin", 300, [&confirmed] { ++confirmed; });
  EXPECT_EQ(h.Label("UpgradeShopScreen/UpgradeConfirmationPanel/Message"),
            "Do you want to upgrade Strength from level 1 to 3?");
  EXPECT_EQ(h.Label("UpgradeShopScreen/UpgradeConfirmationPanel/Price"), "300");
  EXPECT_TRUE(h.IsActive("UpgradeShopScreen/UpgradeConfirmationPanel/CoinIcon"));
  EXPECT_FALSE(h.IsActive("UpgradeShopScreen/UpgradeConfirmationPanel/ExpIcon"));
  EXPECT_FALSE(h.IsActive("UpgradeShopScreen/AllPanel"));
  ASSERT_TRUE(h.Click("UpgradeShopScreen/UpgradeConfirmationPanel/YesButton"));
  EXPECT_EQ(confirmed, 1);
  // Shows the panel again with an empty action. It must replace the earlier one, or the next Yes
  // would raise confirmed to 2.
  shop.ShowUpgradeConfirmationPanel("Speed", 1, 2, "exp", 200, {});
  EXPECT_TRUE(h.IsActive("UpgradeShopScreen/UpgradeConfirmationPanel/ExpIcon"));
  EXPECT_FALSE(h.IsActive("UpgradeShopScreen/UpgradeConfirmationPanel/CoinIcon"));
  ASSERT_TRUE(h.Click("UpgradeShopScreen/UpgradeConfirmationPanel/YesButton")) << "no action set: nothing runs";
  // This tap succeeds only because Yes with no action left the panel open; No is what brings the
  // main panel back.
  ASSERT_TRUE(h.Click("UpgradeShopScreen/UpgradeConfirmationPanel/NoButton"));
  EXPECT_TRUE(h.IsActive("UpgradeShopScreen/AllPanel"));
  EXPECT_EQ(confirmed, 1);
}

TEST_F(UpgradeShop, TheConfirmationPanelOpensOnNoSoEnterDoesNotBuy) {
  OpenUpgradeShop();
  auto& shop = Screen<UpgradeShopScreen>();
  int confirmed = 0;
  shop.ShowUpgradeConfirmationPanel("Strength", 0, 1, "coin", 300, [&confirmed] { ++confirmed; });
  // Lets the panel's starting highlight settle before it is read.
  h.Frames(2);
  Selectable* highlighted = h.engine().eventSystem ? h.engine().eventSystem->selected() : nullptr;
  ASSERT_NE(highlighted, nullptr);
  EXPECT_EQ(highlighted->node().name(), "NoButton");
  // Confirm presses the highlighted button. That is No, so the panel closes, the main panel
  // returns and the action does not run.
  h.Press(MenuKey::Confirm);
  h.Frames(2);
  EXPECT_EQ(confirmed, 0) << "Enter must not buy";
  EXPECT_TRUE(h.IsActive("UpgradeShopScreen/AllPanel"));
}

}  // namespace
}  // namespace brawlnova::testing
