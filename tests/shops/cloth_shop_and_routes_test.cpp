// The cloth shop's list and equipping, and the ways into and out of every shop.
#include <algorithm>

#include "framework/services.h"
#include "shops/character_selection_control.h"
#include "shop_fixture.h"
#include "shops/cloth_shop_page_scroll_view.h"

namespace brawlnova::testing {
namespace {

// Ends in a slash so that the paths below can be built by appending to it.
constexpr const char* kCloth = "ClothShop/AllPanel/UpgradePanel/";

// Looks at the shop from two sides: the rows of the three pages, found by node path, and the
// materials on the model. Pages and material slots share one order, 0 for head, 1 for body and 2
// for foot.
class ClothShopTest : public ShopTest {
 protected:
  void Open() { OpenShop("ClothShopButton", "ClothShop"); }
  // Builds the start of a row's path: page 1 and row 0 give
  // ClothShop/AllPanel/UpgradePanel/Viewport/Items1/ClothRow0/, to which a test adds Name, Price
  // or EquipButton.
  static std::string ClothRow(int page, int n) {
    return std::string(kCloth) + "Viewport/Items" + std::to_string(page) + "/ClothRow" + std::to_string(n) + "/";
  }
  // Returns a copy of the list, so a result kept from before an equip can be compared with the one
  // after it.
  std::vector<std::string> Materials() {
    auto* manager = h.screen()->node().GetComponent<CharacterSelectionManager>();
    return manager->characterSelectionControl->p1Model->GetComponentInChildren<SkinnedMesh>(true)->materials;
  }
  int Rows(int page) const {
    Node* items = h.Find(std::string(kCloth) + "Viewport/Items" + std::to_string(page));
    int live = 0;
    // Tests the row's own active flag, not that of its parents, so rows on a hidden page count
    // too. Rows being destroyed are left out, because they stay among the children for a while
    // after the list is rebuilt.
    for (const auto& child : items->children()) live += child->activeSelf() && !child->destroying();
    return live;
  }
};

TEST_F(ClothShopTest, ThreeTabsHeadBodyFootWithTheFightersClothesAndHeadShownFirst) {
  // Emptied before the shop opens, so that the page is built from a group without clothes.
  Fighter(0).clothCollection.footItems.clear();
  Open();
  EXPECT_EQ(h.Label(std::string(kCloth) + "Tabs/0/Text"), "HEAD");
  EXPECT_EQ(h.Label(std::string(kCloth) + "Tabs/1/Text"), "BODY");
  EXPECT_EQ(h.Label(std::string(kCloth) + "Tabs/2/Text"), "FOOT");
  EXPECT_TRUE(h.IsActive(std::string(kCloth) + "Viewport/Items0"));
  EXPECT_FALSE(h.IsActive(std::string(kCloth) + "Viewport/Items1"));
  EXPECT_EQ(Rows(0), 1);
  EXPECT_EQ(Rows(1), 2);
  EXPECT_EQ(Rows(2), 0) << "no clothes in the group: an empty page";
  EXPECT_EQ(h.Label(ClothRow(1, 1) + "Name"), Fighter(0).clothCollection.bodyItems[1].clothName);
  EXPECT_EQ(h.Label(ClothRow(1, 1) + "Price"), std::to_string(Fighter(0).clothCollection.bodyItems[1].price));
  // The tab of an empty group can still be chosen, and it swaps the visible page like the others.
  ASSERT_TRUE(h.Click(std::string(kCloth) + "Tabs/2"));
  EXPECT_TRUE(h.IsActive(std::string(kCloth) + "Viewport/Items2"));
  EXPECT_FALSE(h.IsActive(std::string(kCloth) + "Viewport/Items0"));
}

// The asset names clothes in English; a language's own names replace them on the rows,
// and a cloth the language does not name keeps the asset's name.
TEST_F(ClothShopTest, ClothNamesShowInThePlayersLanguage) {
  GlobalInfo& config = FightHub::config();
  const auto spanish = std::find_if(config.languages.begin(), config.languages.end(),
                                    [](const LanguageOptions& l) { return l.languageName == "Español"; });
  ASSERT_NE(spanish, config.languages.end());
  // Set before the shop opens, and it points into the configuration's own list, not to a copy.
  config.selectedLanguage = &*spanish;
  ClothCollection& clothes = Fighter(0).clothCollection;
  ASSERT_EQ(clothes.bodyItems.size(), 2u);
  ASSERT_EQ(clothes.bodyItems[0].clothName, "Home Shirt");
  ASSERT_EQ(clothes.bodyItems[1].clothName, "Away Shirt");
  // The Spanish names have no entry for this one, so the row has to fall back to the name given
  // here.
  clothes.headItems[0].clothName = "Cap";
  Open();
  EXPECT_EQ(h.Label(ClothRow(1, 0) + "Name"), "Camiseta local");
  EXPECT_EQ(h.Label(ClothRow(1, 1) + "Name"), "Camiseta visitante");
  EXPECT_EQ(h.Label(ClothRow(0, 0) + "Name"), "Cap");
}

TEST_F(ClothShopTest, EquippingChangesOnlyItsSlotOfTheModelAndNothingIsPaidOrKept) {
  // Both balances start well above zero, so a price taken from either would show in the checks at
  // the end.
  Coins().SetCoins(500);
  SetExp(500);
  Open();
  const ClothCollection& clothes = Fighter(0).clothCollection;
  const std::vector<std::string> start = Materials();
  ASSERT_EQ(start.size(), 3u);
  ASSERT_TRUE(h.Click(std::string(kCloth) + "Tabs/1"));
  ASSERT_TRUE(h.Click(ClothRow(1, 1) + "EquipButton"));
  // Only slot 1 differs from the start; head and foot keep their first materials.
  EXPECT_EQ(Materials(), (std::vector<std::string>{start[0], clothes.bodyItems[1].material, start[2]}));
  ASSERT_TRUE(h.Click(std::string(kCloth) + "Tabs/2"));
  EXPECT_EQ(Materials()[1], clothes.bodyItems[1].material) << "switching tabs keeps the body";
  ASSERT_TRUE(h.Click(ClothRow(2, 1) + "EquipButton"));
  EXPECT_EQ(Materials(), (std::vector<std::string>{start[0], clothes.bodyItems[1].material, clothes.footItems[1].material}));
  // The caption follows the equipped clothes on the next frame, not within the click.
  h.Frame();
  const std::string caption = h.Label("ClothShop/AllPanel/ModelCaption");
  EXPECT_NE(caption.find(clothes.bodyItems[1].clothName), std::string::npos) << caption;
  EXPECT_NE(caption.find(clothes.footItems[1].clothName), std::string::npos) << caption;
  EXPECT_EQ(coins(), 500);
  EXPECT_EQ(exp(), 500);

  // Back and in again: the model wears its first clothes.
  ClickOn("ClothShop", "AllPanel/BackButton");
  ClickOn("ShopOptionScreen", "ClothShopButton");
  ASSERT_TRUE(WaitFor("ClothShop"));
  // The outfit is not stored anywhere that survives leaving the shop, so the list equals the one
  // read on the first visit.
  EXPECT_EQ(Materials(), start);
}

TEST_F(ClothShopTest, TheRowsFollowTheFighterSoEveryEquipNamesItsOwnCloth) {
  // Gives this fighter one body item and two head items, the reverse of the first fighter's two
  // and one. Rows left over from the first fighter would then give wrong counts on both pages.
  Fighter(1).clothCollection.bodyItems.resize(1);
  Fighter(1).clothCollection.headItems.push_back({1, "Cap", "", 30, false, "head_cap_01"});
  Open();
  ASSERT_TRUE(h.Click("ClothShop/AllPanel/Portraits/Portrait1"));
  EXPECT_EQ(h.Label("ClothShop/AllPanel/CharacterName"), Fighter(1).characterName);
  h.Frame();  // the old rows are gone at the end of the frame
  EXPECT_EQ(Rows(0), 2);
  EXPECT_EQ(Rows(1), 1);
  EXPECT_EQ(h.Label(ClothRow(0, 1) + "Name"), "Cap");
  ASSERT_TRUE(h.Click(ClothRow(0, 1) + "EquipButton"));
  EXPECT_EQ(Materials()[0], "head_cap_01");
  // A position past the group names no cloth: nothing changes.
  auto& view = *Screen<ClothShop>().clothShopPageScrollView;
  const std::vector<std::string> before = Materials();
  // This fighter has a single body item, so position 1 is the first one past the end; the call
  // below tries -1, just before the start.
  view.UpdateBodyItemButtonCallback(1);
  view.UpdateFootItemButtonCallback(-1);
  EXPECT_EQ(Materials(), before);
  // A locked fighter: the name and the unlock panel change.
  ASSERT_TRUE(h.Click("ClothShop/AllPanel/Portraits/Portrait7"));
  EXPECT_TRUE(h.IsActive("ClothShop/AllPanel/UnlockPanel"));
  EXPECT_EQ(h.Label("ClothShop/AllPanel/CharacterName"), Fighter(7).characterName);
}

class ShopRoutes : public ShopTest {};

TEST_F(ShopRoutes, BackInEveryShopReturnsToTheShopMenuAndTheMenuToTheMainMenu) {
  struct Case {
    const char* button;
    const char* screen;
  };
  // The lock is a static flag that outlives the screens, so it is set here as if left over from an
  // earlier visit.
  UpgradeShopScreen::lockSelection = true;
  ClickOn("MainMenuScreen", "MainMenuPanel/ShopButton");
  ASSERT_TRUE(WaitFor("ShopOptionScreen"));
  EXPECT_FALSE(UpgradeShopScreen::lockSelection) << "the main menu clears the lock";
  for (const Case& c : {Case{"UpgradeShopButton", "UpgradeShopScreen"}, Case{"SpecialMoveShopButton", "SpecialMoveShopScreen"},
                        Case{"ClothShopButton", "ClothShop"}}) {
    SCOPED_TRACE(c.screen);
    ClickOn("ShopOptionScreen", c.button);
    ASSERT_TRUE(WaitFor(c.screen));
    // From the shop menu each shop opens on the first fighter, unlike the route from the result
    // screen, which carries a fighter over.
    EXPECT_EQ(h.Label(std::string(c.screen) + "/AllPanel/CharacterName"), Fighter(0).characterName);
    ClickOn(c.screen, "AllPanel/BackButton");
    ASSERT_TRUE(WaitFor("ShopOptionScreen"));
  }
  // Cancel leaves a shop as Back does.
  ClickOn("ShopOptionScreen", "UpgradeShopButton");
  ASSERT_TRUE(WaitFor("UpgradeShopScreen"));
  h.Press(MenuKey::Cancel);
  ASSERT_TRUE(WaitFor("ShopOptionScreen"));
  ClickOn("ShopOptionScreen", "BackButton");
  EXPECT_TRUE(WaitFor("MainMenuScreen"));
}

TEST_F(ShopRoutes, TheResultScreenOpensBothShopsOnTheFighterWhoFoughtAndBackReturnsToIt) {
  GlobalInfo& config = FightHub::config();
  // Uses the third fighter, since the first is also what the shops show by default and would prove
  // nothing.
  config.player1Character = config.characters[2].get();
  for (const char* button : {"UpgradeButton", "ComboShopButton"}) {
    SCOPED_TRACE(button);
    // The mode and the result are set again on each pass because the result screen is started anew
    // for each button.
    FightHub::gameMode() = GameMode::VersusMode;
    FightHub::player1WonLastBattle() = true;
    FightHub::StartResultScreen();
    ClickOn("ResultScreen", std::string("AllPanel/MainPanel/") + button);
    // Converts to a string before comparing, since two character pointers would be compared by
    // address and not by text.
    const std::string shop = std::string(button) == "UpgradeButton" ? "UpgradeShopScreen" : "SpecialMoveShopScreen";
    ASSERT_TRUE(WaitFor(shop));
    EXPECT_EQ(h.Label(shop + "/AllPanel/CharacterName"), Fighter(2).characterName);
    ClickOn(shop, "AllPanel/BackButton");
    // Back leads to the screen that opened the shop, so here it is the result screen and not the
    // shop menu.
    EXPECT_TRUE(WaitFor("ResultScreen"));
  }
  // A shop without a back action stays where it is on Back.
  FightHub::StartShopScreen({});
  // With nothing given to it, the call opens the upgrade shop and leaves Back without an action.
  ASSERT_TRUE(WaitFor("UpgradeShopScreen"));
  ASSERT_TRUE(h.Click("UpgradeShopScreen/AllPanel/BackButton"));
  // Gives a wrongly started change of screen a few frames to show itself before the name is
  // checked.
  h.Frames(5);
  EXPECT_EQ(h.ScreenName(), "UpgradeShopScreen");
}

}  // namespace
}  // namespace brawlnova::testing
