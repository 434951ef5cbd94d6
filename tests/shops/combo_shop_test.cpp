// The special-move shop and its combo list: preview, choice per slot and fighter,
// unlocking by experience or coins, the highlight and the stars.
#include "framework/services.h"
#include "progression/combo_shop_manager.h"
#include "shops/character_selection_control.h"
#include "shop_fixture.h"
#include "shops/combo_page_scroll_view.h"

namespace brawlnova::testing {
namespace {

// Prefix of every path into the combo list; it ends in a slash so that the tab and viewport parts
// can be appended directly.
constexpr const char* kList = "SpecialMoveShopScreen/AllPanel/UpgradePanel/";

// Adds the combo list's paths and lookups to the shop fixture. A page number is also the combo
// slot: page 0 holds combos1 and page 1 holds the second slot. View and Combos look their object
// up anew at each call, so they can be used again after a restart.
class SpecialMoveShop : public ShopTest {
 protected:
  void Open() { OpenShop("SpecialMoveShopButton", "SpecialMoveShopScreen"); }
  // Page and row both count from 0, and the result ends in a slash. ComboRow(0, 1) +
  // "PreviewButton" gives
  // SpecialMoveShopScreen/AllPanel/UpgradePanel/Viewport/Items0/ComboRow1/PreviewButton.
  static std::string ComboRow(int page, int n) {
    return std::string(kList) + "Viewport/Items" + std::to_string(page) + "/ComboRow" + std::to_string(n) + "/";
  }
  Color RowColor(int page, int n) const { return h.Find(ComboRow(page, n))->GetComponent<Image>()->color; }
  // Works only while the special-move shop is the current screen, because Screen casts whatever
  // screen the harness shows now.
  ComboPageScrollView& View() { return *Screen<SpecialMoveShopScreen>().comboPageScrollView; }
  std::string Caption() const { return h.Label("SpecialMoveShopScreen/AllPanel/ModelCaption"); }
  ComboShopManager& Combos() { return FightHub::config().comboShopManager; }
};

TEST_F(SpecialMoveShop, OpensOnTheFirstFighterWithTwoSlotTabsAndTheFirstComboChosen) {
  Open();
  EXPECT_EQ(h.Label("SpecialMoveShopScreen/AllPanel/CharacterName"), Fighter(0).characterName);
  EXPECT_EQ(h.Label(std::string(kList) + "Tabs/0/Text"), "COMBO 1");
  EXPECT_EQ(h.Label(std::string(kList) + "Tabs/1/Text"), "COMBO 2");
  EXPECT_TRUE(h.IsActive(std::string(kList) + "Viewport/Items0"));
  EXPECT_FALSE(h.IsActive(std::string(kList) + "Viewport/Items1"));
  EXPECT_EQ(h.Label(ComboRow(0, 1) + "PreviewButton/Text"), Combos().combos1[1].move.moveName);
  // Combo 0 of each slot is free and unlocked: no unlock buttons; the others show their prices.
  EXPECT_FALSE(h.IsActive(ComboRow(0, 0) + "ExpUnlockButton"));
  EXPECT_TRUE(h.IsActive(ComboRow(0, 1) + "ExpUnlockButton"));
  EXPECT_EQ(h.Label(ComboRow(0, 1) + "ExpUnlockButton/Price"), "250");
  EXPECT_EQ(h.Label(ComboRow(0, 1) + "CoinUnlockButton/Price"), "60");
  EXPECT_FALSE(h.IsActive(ComboRow(0, 1) + "SelectButton"));
  const ComboPageScrollView& view = View();
  // The chosen row's own colour takes precedence over the striping. Rows 1 to 3 still count from
  // row 0, so they are second, first, second.
  EXPECT_EQ(RowColor(0, 0), view.selectedItemColor);
  EXPECT_EQ(RowColor(0, 1), view.secondItemColor);
  EXPECT_EQ(RowColor(0, 2), view.firstItemColor);
  EXPECT_EQ(RowColor(0, 3), view.secondItemColor) << "an even number of rows ends on the second colour";
  EXPECT_EQ(h.Label("SpecialMoveShopScreen/AllPanel/Stars"), "★☆☆");
}

TEST_F(SpecialMoveShop, ALockedComboIsOnlyPreviewedAndAnUnlockedOneIsChosenAndStored) {
  Open();
  ASSERT_TRUE(h.Click(ComboRow(0, 2) + "PreviewButton"));
  // The frame runs between the tap and the reading of the caption.
  h.Frame();
  EXPECT_NE(Caption().find("▶ " + Combos().combos1[2].move.moveName), std::string::npos) << Caption();
  // The tap moved the preview to combo 2, but the stored choice and the highlight both remain on
  // combo 0.
  EXPECT_EQ(Fighter(0).GetFirstComboIndex(), 0) << "a locked combo is not chosen";
  EXPECT_EQ(RowColor(0, 0), View().selectedItemColor);

  // The second slot: unlock its combo 1 with coins, then a tap chooses it.
  Coins().SetCoins(500);
  ASSERT_TRUE(h.Click(std::string(kList) + "Tabs/1"));
  EXPECT_TRUE(h.IsActive(std::string(kList) + "Viewport/Items1"));
  EXPECT_FALSE(h.IsActive(std::string(kList) + "Viewport/Items0"));
  ASSERT_TRUE(h.Click(ComboRow(1, 1) + "CoinUnlockButton"));
  // Slot 2's combo 1 costs 80 coins, so 500 − 80 = 420.
  EXPECT_EQ(coins(), 420);
  EXPECT_EQ(h.Label("SpecialMoveShopScreen/TopBar/Coins"), "420") << "refreshed at once";
  EXPECT_FALSE(h.IsActive(ComboRow(1, 1) + "CoinUnlockButton"));
  EXPECT_FALSE(h.IsActive(ComboRow(1, 1) + "ExpUnlockButton"));
  EXPECT_EQ(h.Label(ComboRow(1, 1) + "CoinUnlockButton/Price"), "80") << "the price texts stay";
  EXPECT_TRUE(Combos().isComboUnlocked(1, 1));
  // Unlocking and choosing are separate steps: the stored index changes only with the tap on the
  // preview button below.
  EXPECT_EQ(Fighter(0).GetSecondComboIndex(), 0) << "an unlock does not choose";

  ASSERT_TRUE(h.Click(ComboRow(1, 1) + "PreviewButton"));
  EXPECT_EQ(Fighter(0).GetSecondComboIndex(), 1);
  EXPECT_EQ(Fighter(0).GetFirstComboIndex(), 0) << "the other slot keeps its choice";
  EXPECT_EQ(RowColor(1, 1), View().selectedItemColor);
  // Row 0 loses the highlight and falls back to its stripe colour, the first one because its index
  // is even.
  EXPECT_EQ(RowColor(1, 0), View().firstItemColor);

  // Booting again shows that both the unlock and the choice were stored, not just held in memory.
  RestartToMainMenu();
  EXPECT_TRUE(Combos().isComboUnlocked(1, 1));
  EXPECT_EQ(Fighter(0).GetSecondComboIndex(), 1);
}

TEST_F(SpecialMoveShop, AnUnaffordableUnlockShowsItsPanelAndTakesNothing) {
  // Each balance is one short of row 1's price: 249 against 250 experience and 59 against 60
  // coins.
  SetExp(249);
  Coins().SetCoins(59);
  Open();
  struct Case {
    const char* button;
    const char* panel;
  };
  for (const Case& c : {Case{"ExpUnlockButton", "NotEnoughExpPanel"}, Case{"CoinUnlockButton", "NotEnoughCoinPanel"}}) {
    SCOPED_TRACE(c.button);
    ASSERT_TRUE(h.Click(ComboRow(0, 1) + c.button));
    EXPECT_TRUE(h.IsActive(std::string("SpecialMoveShopScreen/") + c.panel));
    // The main panel is hidden while the message is up, so the close button has to be tapped
    // before the next case can reach the row again.
    EXPECT_FALSE(h.IsActive("SpecialMoveShopScreen/AllPanel"));
    ASSERT_TRUE(h.Click(std::string("SpecialMoveShopScreen/") + c.panel + "/CloseButton"));
    EXPECT_TRUE(h.IsActive(ComboRow(0, 1) + c.button));
  }
  EXPECT_EQ(exp(), 249);
  EXPECT_EQ(coins(), 59);
  EXPECT_FALSE(Combos().isComboUnlocked(0, 1));

  // Two unlocks in a row by experience: each hides only its own row's buttons.
  SetExp(1000);
  // Row 1 costs 250 and row 2 costs 400, so the balance goes 1000, 750, 350. Checking the next row
  // after each unlock shows that the buttons are hidden row by row and the list's indices do not
  // slip.
  ASSERT_TRUE(h.Click(ComboRow(0, 1) + "ExpUnlockButton"));
  EXPECT_EQ(exp(), 750);
  EXPECT_EQ(h.Label("SpecialMoveShopScreen/TopBar/Exp"), "750");
  EXPECT_FALSE(h.IsActive(ComboRow(0, 1) + "ExpUnlockButton"));
  EXPECT_TRUE(h.IsActive(ComboRow(0, 2) + "ExpUnlockButton"));
  ASSERT_TRUE(h.Click(ComboRow(0, 2) + "ExpUnlockButton"));
  EXPECT_EQ(exp(), 350);
  EXPECT_FALSE(h.IsActive(ComboRow(0, 2) + "ExpUnlockButton"));
  EXPECT_TRUE(h.IsActive(ComboRow(0, 3) + "ExpUnlockButton"));
}

TEST_F(SpecialMoveShop, ChangingFighterMovesNameStarsAndHighlightTogether) {
  // UnlockCombo takes a slot and a combo but no fighter. All four combos of the first slot are
  // opened before fighter 1 is given combo 3, and this is done before the shop opens so that it
  // draws the finished state.
  for (int i = 0; i < 4; ++i) Combos().UnlockCombo(0, i);
  Fighter(1).SetFirstCombo(3);
  CharacterInfo& strong = Fighter(1);
  for (UpgradingStat* s : {&strong.upgradingStrength, &strong.upgradingSpeed, &strong.upgradingTechnique,
                           &strong.upgradingPowerCombo1, &strong.upgradingPowerCombo2}) {
    // Levels count from 0, so the last one is the table size less one: a table of five entries
    // ends at level 4. SaveLevel must follow, because the stat's value is read from the stored
    // level.
    s->currentLevel = static_cast<int>(s->expForEachLevel.size()) - 1;
    s->SaveLevel();
  }
  Open();
  ASSERT_TRUE(h.Click("SpecialMoveShopScreen/AllPanel/Portraits/Portrait1"));
  EXPECT_EQ(h.Label("SpecialMoveShopScreen/AllPanel/CharacterName"), Fighter(1).characterName);
  EXPECT_EQ(h.Label("SpecialMoveShopScreen/AllPanel/Stars"), "★★★");
  // Fighter 1 has combo 3 and fighter 0 has combo 0, so each portrait tap must move the highlight
  // and give the row left behind its stripe colour again: first for row 0, second for row 3.
  EXPECT_EQ(RowColor(0, 3), View().selectedItemColor);
  EXPECT_EQ(RowColor(0, 0), View().firstItemColor);
  ASSERT_TRUE(h.Click("SpecialMoveShopScreen/AllPanel/Portraits/Portrait0"));
  EXPECT_EQ(RowColor(0, 0), View().selectedItemColor);
  EXPECT_EQ(RowColor(0, 3), View().secondItemColor);
  EXPECT_EQ(h.Label("SpecialMoveShopScreen/AllPanel/Stars"), "★☆☆");
  // A locked fighter shows the unlock panel instead of the list.
  ASSERT_TRUE(h.Click("SpecialMoveShopScreen/AllPanel/Portraits/Portrait6"));
  EXPECT_TRUE(h.IsActive("SpecialMoveShopScreen/AllPanel/UnlockPanel"));
  EXPECT_FALSE(h.IsActive("SpecialMoveShopScreen/AllPanel/UpgradePanel"));
}

}  // namespace
}  // namespace brawlnova::testing
