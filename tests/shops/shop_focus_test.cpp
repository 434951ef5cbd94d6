// The highlight in the shops, moved with keys: it stays on what the player sees.
#include "shop_fixture.h"
#include "platform/ui/event_system.h"

namespace brawlnova::testing {
namespace {

class ShopFocus : public ShopTest {
 protected:
  Selectable* Current() { return h.engine().eventSystem->selected(); }
  void Key(MenuKey key) {
    h.Press(key);
    h.Frames(2);
  }
  std::string Name() { return Current() ? Current()->node().name() : ""; }
};

TEST_F(ShopFocus, DownFromTheClothTabsReachesAVisibleRowAndThePurchaseKeepsTheHighlightNearby) {
  OpenShop("ClothShopButton", "ClothShop");
  h.Frames(2);
  // Down from the portraits reaches the tabs, and Down again the shown page's first row.
  auto onTab = [this] { return Current() && Current()->node().parent()->name() == "Tabs"; };
  for (int i = 0; i < 12 && !onTab(); ++i) Key(MenuKey::Down);
  ASSERT_TRUE(onTab()) << Name();
  Key(MenuKey::Down);
  ASSERT_NE(Current(), nullptr);
  EXPECT_TRUE(EventSystem::IsShown(*Current())) << Name() << " is not on screen";
  EXPECT_EQ(Name(), "EquipButton");
  // From every tab, Down is the Equip row just below, not Back at the bottom, whose edge
  // reaches under the middle tab.
  for (int tab = 0; tab < 3; ++tab) {
    Key(MenuKey::Up);
    ASSERT_EQ(Name(), "0") << "Up from Equip is the first tab";
    for (int i = 0; i < tab; ++i) Key(MenuKey::Right);
    ASSERT_EQ(Name(), std::to_string(tab));
    Key(MenuKey::Down);
    EXPECT_EQ(Name(), "EquipButton") << "Down from tab " << tab;
  }

  // An upgrade bought with keys: the highlight stays in the stat rows, not on a portrait.
  FightHub::StartShopOptionScreen();
  SetExp(100000);
  OpenUpgradeShop();
  h.Frames(2);
  ASSERT_EQ(Name(), "IncreaseButton");
  Key(MenuKey::Confirm);
  ASSERT_TRUE(UpgradeEnabled());
  // Up from Strength + reaches the Upgrade button above it once a step is queued.
  Key(MenuKey::Up);
  EXPECT_EQ(Name(), "UpgradeButton");
  Key(MenuKey::Down);
  ASSERT_EQ(Name(), "IncreaseButton");
  const int before = FightHub::config().characters[0]->upgradingStrength.currentLevel;
  h.Tap(std::string(kRows) + "UpgradeButton");  // paid at once; the button then turns off
  h.Frames(3);
  ASSERT_EQ(FightHub::config().characters[0]->upgradingStrength.currentLevel, before + 1);
  ASSERT_NE(Current(), nullptr);
  EXPECT_TRUE(EventSystem::IsShown(*Current()));
  EXPECT_EQ(Name().find("Portrait"), std::string::npos) << "the highlight jumped to " << Name();
}

}  // namespace
}  // namespace brawlnova::testing
