/*
 * Brings a booted game to the main menu before each shop test and gives the tests short ways to
 * open a shop, set balances and read or press the upgrade rows. Every shop is entered through the
 * shop menu, so a test normally sets balances and levels first and then calls OpenShop. Fighters
 * and experience live in the global config, while labels and clicks go through the harness h. The
 * row helpers build their paths from one prefix and work only while the upgrade shop is open.
 */
#pragma once
#include <string>

#include "progression/character_info.h"
#include "bridge/global_info.h"
#include "progression/exp_and_coin_configs.h"
#include "progression/player_experience.h"
#include "fight_outcome_flow/flow_fixture.h"
#include "shops/combo_shop_screen.h"

namespace brawlnova::testing {

// A booted game with the shops reached through the shop menu, and short paths
// to the upgrade shop's rows.
class ShopTest : public FlowTest {
 protected:
  static constexpr const char* kRows = "UpgradeShopScreen/AllPanel/UpgradePanel/";

  // The shops are reached from the main menu, whose showing sets up the fighters.
  void SetUp() override { ToMainMenu(); }
  // The language panel does not come up on every boot, so it is answered only when it is showing.
  void ToMainMenu() {
    ClickOn("IntroScreen", "StartButton");
    ASSERT_TRUE(WaitFor("MainMenuScreen"));
    if (h.IsActive("MainMenuScreen/LanguageSelectionPanel")) {
      ASSERT_TRUE(h.Click("MainMenuScreen/LanguageSelectionPanel/EnglishButton"));
    }
  }
  void RestartToMainMenu() {
    h.Restart();
    ToMainMenu();
  }

  void SetExp(int value) {
    PlayerExperience& e = FightHub::config().playerExperience;
    // Empties the balance first and then adds the value, so the result is exact whatever was there
    // before: 300 goes to 0 and then to 450.
    e.DecreaseExp(e.GetExp());
    e.IncreaseExp(value);
  }
  CharacterInfo& Fighter(int i) { return *FightHub::config().characters[static_cast<size_t>(i)]; }

  // Opens a shop from the shop menu ("UpgradeShopButton", "SpecialMoveShopButton", "ClothShopButton").
  void OpenShop(const std::string& menuButton, const std::string& screenName) {
    // The main menu has a button for the shop menu; from any other screen the shop menu is started
    // directly.
    if (h.ScreenName() == "MainMenuScreen") {
      ClickOn("MainMenuScreen", "MainMenuPanel/ShopButton");
    } else {
      FightHub::StartShopOptionScreen();
    }
    ClickOn("ShopOptionScreen", menuButton);
    ASSERT_TRUE(WaitFor(screenName)) << "on " << h.ScreenName();
  }
  void OpenUpgradeShop() { OpenShop("UpgradeShopButton", "UpgradeShopScreen"); }

  // The stat is the row's name without its ending: "Strength" gives
  // UpgradeShopScreen/AllPanel/UpgradePanel/StrengthRow/.
  static std::string Row(const char* stat) { return std::string(kRows) + stat + "Row/"; }
  bool Plus(const char* stat) { return h.Click(Row(stat) + "IncreaseButton"); }
  bool Minus(const char* stat) { return h.Click(Row(stat) + "DecreaseButton"); }
  std::string Price(const char* stat) const { return h.Label(Row(stat) + "Price"); }
  std::string Total() const { return h.Label(std::string(kRows) + "TotalSpendingExp"); }
  Text* TotalText() const { return h.Find(std::string(kRows) + "TotalSpendingExp")->GetComponent<Text>(); }
  bool UpgradeEnabled() const { return Clickable(std::string(kRows) + "UpgradeButton"); }

  template <class S>
  S& Screen() {
    auto* s = dynamic_cast<S*>(h.screen());
    EXPECT_NE(s, nullptr) << "on " << h.ScreenName();
    return *s;
  }
};

}  // namespace brawlnova::testing
