// The generic paged list on its own: population order, tabs, containers and the
// row colours.
#include <nlohmann/json.hpp>
#include <gtest/gtest.h>

#include "shops/shop_component_types.h"
#include "support/game_harness.h"

namespace brawlnova {
namespace {

// Pages named by letters, with a row per number.
class LetterView : public PageScrollView<std::string, std::vector<int>> {
 public:
  // Counts redraws, so a test can tell a page tap that redraws from a selection that does not.
  int refreshes = 0;
  using PageScrollView::GetItemObjectListOfPage;
  // Counts the call and then leaves the drawing to the base class, so the view under test behaves
  // as usual.
  void RefreshData() override {
    ++refreshes;
    PageScrollView::RefreshData();
  }

 protected:
  // The data has to be in place before PopulateData, which sizes its loops from it. itemData runs
  // parallel to pageData: A has four rows, B none and C three, which covers an even, an empty and
  // an odd page.
  void OnCreate() override {
    pageData = {"A", "B", "C"};
    itemData = {{1, 2, 3, 4}, {}, {7, 8, 9}};
    PopulateData();
  }
  // Builds one tab, one container and one row list per page, in page order, so that a page number
  // indexes all three lists. The first page is selected only at the end, when every list is
  // filled.
  void PopulateData() override {
    for (int p = 0; p < static_cast<int>(pageData.size()); ++p) {
      const std::string key = pageData[static_cast<size_t>(p)];
      // BuildPage returns the container that the rows go into. The callback holds key by
      // reference, and key lives only for this pass of the loop, so it must not be kept for later.
      Node* container = BuildPage<PageScrollViewItemBase>(p, [&key, this](PageScrollViewItemBase& tab) {
        if (auto* text = tab.node().GetComponent<Text>()) text->text = key;
      });
      std::vector<Node*> rows;
      for (int n = 0; n < static_cast<int>(itemData[static_cast<size_t>(p)].size()); ++n) {
        rows.push_back(&BuildRow<PageScrollViewItemBase>(container, n)->node());
      }
      // Pushed even when the page has no rows; without the empty entry for B, the rows of C would
      // be found under page 1.
      itemObjectList.push_back(rows);
    }
    SelectPage(0);
  }
};

class PageScrollViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The component types have to be registered before Parse, which resolves the type names in the
    // JSON.
    RegisterUiComponents(registry);
    AddViewComponentType<LetterView>(registry, "LetterView");
    ComponentBinder<PageScrollViewItemBase>(registry, "PageScrollViewItemBase");
    // A plain value such as "Tabs" names a node in the tree, while one with "@" names an entry
    // under prefabs. The four colours are all different, so a wrong one cannot pass for the right
    // one.
    const nlohmann::json j = nlohmann::json::parse(R"({"name": "letters",
      "root": {"name": "Root", "components": [{"type": "LetterView", "pageParent": "Tabs", "itemPageParent": "Viewport",
          "itemParent": "@items", "pageTemplate": "@tab", "itemTemplate": "@row",
          "enablePageColor": [1, 1, 0], "disablePageColor": [0.5, 0.5, 0.5],
          "firstItemColor": [0, 0, 1], "secondItemColor": [0, 1, 1]}],
        "children": [{"name": "Tabs"},
                     {"name": "Viewport", "components": [{"type": "ScrollRect", "content": "Viewport/Empty"}],
                      "children": [{"name": "Empty"}]}]},
      "prefabs": {"tab": {"name": "Tab", "components": [{"type": "Image"}, {"type": "Button"}, {"type": "Text"},
                                                         {"type": "PageScrollViewItemBase"}]},
                  "items": {"name": "Items"},
                  "row": {"name": "Row", "components": [{"type": "Image"}, {"type": "PageScrollViewItemBase"}]}}})");
    tmpl = registry.Parse(ConfigNode(j, "letters.json"), fonts);
    // Under the game's canvas, so that its buttons take taps.
    root = h.game().screens.canvas->Adopt(registry.Instantiate(tmpl, fonts, nullptr));
    view = root->GetComponent<LetterView>();
    ASSERT_NE(view, nullptr);
  }
  Color Tab(int p) const { return root->Find("Tabs/" + std::to_string(p))->GetComponent<Image>()->color; }
  // Goes through the view's own row list instead of a path, so it also reads rows on a page that
  // is not shown.
  Color RowColor(int page, int n) const {
    return view->GetItemObjectListOfPage(page)[static_cast<size_t>(n)]->GetComponent<Image>()->color;
  }
  bool Shown(int page) const { return root->Find("Viewport/Items" + std::to_string(page))->activeSelf(); }

  // Declared first, so the harness is built before the members below and destroyed after them.
  // root and view are plain pointers into the tree that was handed to its canvas.
  testing::GameHarness h;
  TemplateRegistry registry;
  FontLibrary fonts;
  ScreenTemplate tmpl;
  Node* root = nullptr;
  LetterView* view = nullptr;
};

TEST_F(PageScrollViewTest, BuildsTabsContainersAndRowsInPageOrderAndShowsTheFirstPage) {
  ASSERT_EQ(view->pageObjectList.size(), 3u);
  ASSERT_EQ(view->itemParentObjectList.size(), 3u);
  for (int p = 0; p < 3; ++p) {
    // The tab's name, its index and its position in the list must agree, since other tests find a
    // tab by its number.
    Node* tab = view->pageObjectList[static_cast<size_t>(p)];
    EXPECT_EQ(tab->name(), std::to_string(p));
    EXPECT_EQ(tab->GetComponent<PageScrollViewItemBase>()->index, p);
    EXPECT_EQ(tab->GetComponent<Text>()->text, view->pageData[static_cast<size_t>(p)]);
    EXPECT_EQ(tab->parent(), root->Find("Tabs"));
  }
  EXPECT_EQ(view->GetItemObjectListOfPage(0).size(), 4u);
  EXPECT_TRUE(view->GetItemObjectListOfPage(1).empty()) << "a page with no rows: an empty row list";
  EXPECT_EQ(view->GetItemObjectListOfPage(2)[2]->GetComponent<PageScrollViewItemBase>()->index, 2);
  EXPECT_EQ(view->GetSelectedPageIndex(), 0);
  EXPECT_TRUE(Shown(0));
  EXPECT_FALSE(Shown(1));
  EXPECT_FALSE(Shown(2));
  EXPECT_EQ(Tab(0), view->enablePageColor);
  EXPECT_EQ(Tab(1), view->disablePageColor);
  // The scroll area must point at the shown page's container; the template started it on the node
  // Empty.
  EXPECT_EQ(root->Find("Viewport")->GetComponent<ScrollRect>()->content, view->itemParentObjectList[0]);
}

TEST_F(PageScrollViewTest, RowsAlternateFromTheFirstColourAndATabTapSelectsItsPage) {
  const Color first = view->firstItemColor, second = view->secondItemColor;
  for (int n = 0; n < 4; ++n) EXPECT_EQ(RowColor(0, n), n % 2 ? second : first) << n;

  // Clicks the component itself, without going through the harness's path lookup.
  root->Find("Tabs/2")->GetComponent<Button>()->Click();
  EXPECT_EQ(view->GetSelectedPageIndex(), 2);
  EXPECT_TRUE(Shown(2));
  EXPECT_FALSE(Shown(0));
  EXPECT_EQ(Tab(2), view->enablePageColor);
  EXPECT_EQ(Tab(0), view->disablePageColor);
  EXPECT_EQ(RowColor(2, 2), first) << "an odd number of rows ends on the first colour";

  // The empty page shows an empty viewport.
  root->Find("Tabs/1")->GetComponent<Button>()->Click();
  EXPECT_TRUE(Shown(1));
  EXPECT_EQ(root->Find("Viewport")->GetComponent<ScrollRect>()->content, view->itemParentObjectList[1]);
}

TEST_F(PageScrollViewTest, SelectingAnItemChangesNoColourAndReselectingAPageOnlyRedraws) {
  // Red is none of the view's colours, so it serves as a marker: it stays until something redraws
  // the rows.
  view->GetItemObjectListOfPage(0)[1]->GetComponent<Image>()->color = Color{1, 0, 0, 1};
  view->SelectItem(3);
  EXPECT_EQ(view->GetSelectedItemIndex(), 3);
  EXPECT_EQ(RowColor(0, 1), (Color{1, 0, 0, 1})) << "SelectItem alone redraws nothing";
  const int before = view->refreshes;
  root->Find("Tabs/0")->GetComponent<Button>()->Click();
  // One tap on the page already shown gives exactly one redraw. It wipes the red marker, giving
  // row 1 its second colour again, and leaves item 3 selected.
  EXPECT_EQ(view->refreshes, before + 1);
  EXPECT_EQ(view->GetSelectedPageIndex(), 0);
  EXPECT_EQ(view->GetSelectedItemIndex(), 3);
  EXPECT_EQ(RowColor(0, 1), view->secondItemColor);
}

TEST_F(PageScrollViewTest, ATemplateNamingAMissingPartIsRejected) {
  nlohmann::json j = nlohmann::json::parse(R"({"name": "broken", "root": {"name": "Root", "components": [
      {"type": "LetterView", "pageParent": "Root", "itemPageParent": "Root", "itemParent": "@none",
       "pageTemplate": "@none", "itemTemplate": "@none"}]}})");
  // The JSON has no prefabs, so "@none" leads nowhere. The error must come from Parse, before
  // anything is instantiated. SetUp has already registered LetterView, so an unknown type is not
  // the cause.
  EXPECT_THROW(registry.Parse(ConfigNode(j, "broken.json"), fonts), ConfigError);
}

}  // namespace
}  // namespace brawlnova
