// The shop lists as their templates lay them out: the tab strip and each page's
// rows size themselves to what they hold, on a terminal-narrow and a window-wide screen.
#include "platform/ui/event_system.h"
#include "shop_fixture.h"

namespace brawlnova::testing {
namespace {

// One shop on one screen size. pages is the number of tabs the shop must show, and it also bounds
// the loops over tabs and pages.
struct ListCase {
  const char* menuButton;
  const char* screen;
  int pages;
  float width, height;  // the screen, in the units the front end reports
};

class ShopListLayout : public ShopTest, public ::testing::WithParamInterface<ListCase> {
 protected:
  // Runs a layout pass before each reading, so the rectangle reflects the current screen size and
  // page and not an earlier state.
  Rect RectOf(const Node& node) {
    h.game().screens.events->Layout();
    return node.GetComponent<RectTransform>()->rect;
  }
};

TEST_P(ShopListLayout, TabsSitSideBySideAndEveryPageStacksItsRowsDownTheViewport) {
  const ListCase& c = GetParam();
  // The size is set before the shop opens, so its lists are first laid out for the screen under
  // test.
  h.engine().screenWidth = c.width;
  h.engine().screenHeight = c.height;
  OpenShop(c.menuButton, c.screen);
  const std::string list = std::string(c.screen) + "/AllPanel/UpgradePanel/";

  Node* tabs = h.Find(list + "Tabs");
  ASSERT_EQ(static_cast<int>(tabs->children().size()), c.pages);
  const Rect strip = RectOf(*tabs);
  const Rect first = RectOf(*tabs->children().front());
  const float spacing = tabs->GetComponent<GridLayoutGroup>()->spacing.x;
  // Gaps lie only between tabs, so three tabs of width w with spacing s need 3w + 2s. The 0.01
  // leaves room for float rounding.
  EXPECT_NEAR(strip.width, c.pages * first.width + (c.pages - 1) * spacing, 0.01) << "the strip holds its tabs";
  for (int p = 0; p < c.pages; ++p) {
    const Rect tab = RectOf(*tabs->children()[static_cast<size_t>(p)]);
    // Each tab starts one width and one gap after the one before it, measured from the strip's
    // left edge; this also requires all tabs to be as wide as the first.
    EXPECT_NEAR(tab.x, strip.x + p * (first.width + spacing), 0.01);
    EXPECT_NEAR(tab.y, strip.y, 0.01);
    EXPECT_NEAR(tab.height, strip.height, 0.01) << "a tab is as high as the strip";
  }

  for (int p = 0; p < c.pages; ++p) {
    SCOPED_TRACE("page " + std::to_string(p));
    // A page's container is active only while its tab is selected, so each page is opened before
    // it is measured.
    ASSERT_TRUE(h.Click(list + "Tabs/" + std::to_string(p)));
    h.Frames(2);  // a page's rows are measured when it first shows
    const Rect view = RectOf(*h.Find(list + "Viewport"));
    Node* container = h.Find(list + "Viewport/Items" + std::to_string(p));
    ASSERT_TRUE(container && container->activeInHierarchy());
    ASSERT_FALSE(container->children().empty());
    // Holds the bottom edge of the last row checked. Each row must start exactly there, which
    // rules out both gaps and overlaps.
    float y = view.y;
    for (const auto& row : container->children()) {
      const Rect r = RectOf(*row);
      EXPECT_NEAR(r.x, view.x, 0.01) << row->name();
      EXPECT_NEAR(r.width, view.width, 0.01) << row->name() << " is as wide as the viewport";
      EXPECT_NEAR(r.y, y, 0.01) << row->name() << " follows the row above";
      EXPECT_GT(r.height, 0);
      EXPECT_LE(r.y + r.height, view.y + view.height + 0.01) << row->name() << " shows in the viewport";
      y = r.y + r.height;
    }
    // After the loop y is the bottom of the last row, so y − view.y is the sum of the row heights.
    EXPECT_NEAR(RectOf(*container).height, y - view.y, 0.01) << "the page is as tall as its rows";
  }
}

INSTANTIATE_TEST_SUITE_P(
    ShopsAndScreens, ShopListLayout,
    ::testing::Values(ListCase{"SpecialMoveShopButton", "SpecialMoveShopScreen", 2, 60, 40},
                      ListCase{"SpecialMoveShopButton", "SpecialMoveShopScreen", 2, 1280, 720},
                      ListCase{"ClothShopButton", "ClothShop", 3, 60, 40},
                      ListCase{"ClothShopButton", "ClothShop", 3, 1280, 720}),
    [](const ::testing::TestParamInfo<ListCase>& info) {
      // The width keeps the names apart, as each shop runs at two sizes: SpecialMoveShopScreen60
      // and SpecialMoveShopScreen1280. GoogleTest requires unique names for the cases of a suite.
      return std::string(info.param.screen) + std::to_string(static_cast<int>(info.param.width));
    });

}  // namespace
}  // namespace brawlnova::testing
