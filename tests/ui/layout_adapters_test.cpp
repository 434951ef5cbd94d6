/*
 * Drives three layout components inside a running GameHarness game: one sizes a grid panel from
 * its children, one makes room for the advert banner, and one hands the pointer events of an area
 * to a joystick node. The tests build their nodes by hand, run a frame so that new components
 * start, and where sizes matter call Layout before reading the resulting rects. The banner tests
 * also hold back the ad network and release its answers with RaiseAll, so the banner appears at a
 * chosen moment. Screen y grows downwards throughout, so moving up means a smaller y.
 */
#include <gtest/gtest.h>

#include "framework/game.h"
#include "platform/ui/event_system.h"
#include "platform/ui/pointer_events.h"
#include "services/macro_ads_manager.h"
#include "support/game_harness.h"
#include "ui/layout_adapters.h"

namespace brawlnova::testing {
namespace {

// A panel under the hub's canvas with `children` cells of 100 x 60.
struct GridPanel {
  Node* node;
  RectTransform* rect;
  GridLayoutGroup* grid;
};
// Both anchors sit on one point, so sizeDelta is the panel's plain size of 300 x 200 whatever the
// parent measures. The spacing of 10 and the padding of 5 on each side enter all the expected
// sizes below.
GridPanel MakeGrid(Node& parent, int children, GridLayoutGroup::Axis axis) {
  Node* node = parent.AddChild("Grid");
  auto* rt = node->AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = Vec2{0, 0};
  rt->sizeDelta = Vec2{300, 200};
  auto* grid = node->AddComponent<GridLayoutGroup>();
  grid->startAxis = axis;
  grid->spacing = Vec2{10, 10};
  grid->paddingLeft = grid->paddingRight = grid->paddingTop = grid->paddingBottom = 5;
  // The grid starts disabled, so a test can tell whether UIPanelStretch finished its sizing: it
  // enables the grid on success and leaves it off when it gives up.
  grid->SetEnabled(false);
  for (int i = 0; i < children; ++i) {
    auto* cell = node->AddChild("Cell" + std::to_string(i))->AddComponent<RectTransform>();
    cell->anchorMin = cell->anchorMax = Vec2{0, 0};
    cell->sizeDelta = Vec2{100, 60};
  }
  return GridPanel{node, rt, grid};
}

// Along the start axis the panel becomes the sum of its children, the gaps and the padding: 4 *
// 100 + 3 * 10 + 5 + 5 = 440 wide, or 4 * 60 + 3 * 10 + 5 + 5 = 280 high. Across it the panel
// keeps its size, and the cell takes that whole size with no padding taken off, hence 200 or 300.
TEST(UIPanelStretch, GrowsAlongItsStartAxisWithTheCellCap) {
  struct Case {
    GridLayoutGroup::Axis axis;
    // Zero means no cap. A cap limits the cell only, not the panel: with maxX 80 the cell is 80
    // wide while the panel still grows to 440 from the children's own 100.
    int maxX, maxY;
    float width, height;
    Vec2 cell;
  };
  const Case cases[] = {
      {GridLayoutGroup::Axis::Horizontal, 0, 0, 440, 200, {100, 200}},
      {GridLayoutGroup::Axis::Horizontal, 80, 0, 440, 200, {80, 200}},
      {GridLayoutGroup::Axis::Vertical, 0, 50, 300, 4 * 60 + 30 + 10, {300, 50}},
  };
  GameHarness h;
  for (const Case& c : cases) {
    GridPanel panel = MakeGrid(*h.game().screens.canvas, 4, c.axis);
    h.game().screens.events->Layout();
    auto* stretch = panel.node->AddComponent<UIPanelStretch>();
    // The caps are set before the next frame because the component reads them when it starts.
    stretch->maxCellSizeX = c.maxX;
    stretch->maxCellSizeY = c.maxY;
    h.Frame();  // starts
    h.game().screens.events->Layout();
    EXPECT_FLOAT_EQ(panel.rect->rect.width, c.width);
    EXPECT_FLOAT_EQ(panel.rect->rect.height, c.height);
    EXPECT_EQ(panel.grid->cellSize, c.cell);
    EXPECT_TRUE(panel.grid->enabled());
    // The panel goes before the next case builds its own, and the frame lets the removal take
    // effect, so one canvas serves all the cases.
    panel.node->Destroy();
    h.Frame();
  }
}

// A row list rebuilt in the frame the panel starts: the rows on their way out are
// neither counted nor measured, and the panel needs no layout done beforehand.
TEST(UIPanelStretch, MeasuresOnlyTheChildrenThatStay) {
  GameHarness h;
  GridPanel panel = MakeGrid(*h.game().screens.canvas, 4, GridLayoutGroup::Axis::Horizontal);
  Node& leaving = *panel.node->children().front();
  // The odd width makes a wrong count visible: with this row included the panel would be 40 + 3 *
  // 100 + 3 * 10 + 10 = 380 wide instead of 330.
  leaving.GetComponent<RectTransform>()->sizeDelta = Vec2{40, 60};
  leaving.SetActive(false);
  leaving.Destroy();
  panel.node->AddComponent<UIPanelStretch>();
  h.Frame();
  h.game().screens.events->Layout();
  EXPECT_FLOAT_EQ(panel.rect->rect.width, 3 * 100 + 2 * 10 + 5 + 5);
  EXPECT_EQ(panel.grid->cellSize, (Vec2{100, 200}));
}

// A list as wide as its parent: after the screen is resized its cells take the new width.
TEST(UIPanelStretch, SizesAgainWhenTheScreenIsResized) {
  GameHarness h;
  GridPanel panel = MakeGrid(*h.game().screens.canvas, 3, GridLayoutGroup::Axis::Vertical);
  // Anchors at 0 and 1 with a sizeDelta of 0 in x tie the panel's width to its parent, so a
  // narrower screen narrows the panel too. The height stays a plain 200 until the stretch replaces
  // it.
  panel.rect->anchorMax = Vec2{1, 0};
  panel.rect->sizeDelta = Vec2{0, 200};
  panel.node->AddComponent<UIPanelStretch>();
  h.Frame();
  const float before = panel.grid->cellSize.x;
  // The cell width was copied from the panel at the first sizing, so it stays stale unless the
  // component notices the new screen size during the next frame.
  h.engine().screenWidth *= 0.5f;
  h.Frame();
  h.game().screens.events->Layout();
  EXPECT_FLOAT_EQ(panel.grid->cellSize.x, before * 0.5f);
  EXPECT_FLOAT_EQ(panel.grid->cellSize.x, panel.rect->rect.width) << "the cells span the panel";
  // The second sizing has to start from the rows' own 60 again. The height is 210 both times, so a
  // resize must not add to the height already reached.
  EXPECT_FLOAT_EQ(panel.rect->rect.height, 3 * 60 + 2 * 10 + 5 + 5) << "the rows are as high as before";
}

// An empty grid gives nothing to measure, so the panel keeps its 300 and the grid stays off.
TEST(UIPanelStretch, WaitsOneFrameForChildrenThenGivesUp) {
  GameHarness h;
  GridPanel panel = MakeGrid(*h.game().screens.canvas, 0, GridLayoutGroup::Axis::Horizontal);
  h.game().screens.events->Layout();
  panel.node->AddComponent<UIPanelStretch>();
  // Three frames cover the start, the one frame of waiting and a frame after the component has
  // given up.
  h.Frames(3);
  EXPECT_FALSE(panel.grid->enabled()) << "no child: the sizing is abandoned";
  EXPECT_FLOAT_EQ(panel.rect->rect.width, 300);
}

// With steppedAdverts the ad network answers only when a test calls RaiseAll, which lets the tests
// look at a panel both before and after the banner.
GameOptions BannerOptions() {
  GameOptions options;
  options.steppedAdverts = true;
  options.adsFill = 1;
  return options;
}

// Two adjusters react to one banner with the default amount of 50: the button moves from 300 to
// 250, and the list, with changePosition off, shrinks from 400 to 350 instead.
TEST(BannerAdjuster, MovesOrShrinksOnceForTheBannerAndAgainAfterItsAnimation) {
  GameHarness h{BannerOptions()};
  Node* button = h.game().screens.canvas->AddChild("BottomButton");
  auto* rt = button->AddComponent<RectTransform>();
  rt->anchoredPosition = Vec2{0, 300};
  rt->sizeDelta = Vec2{200, 100};
  auto* anim = button->AddComponent<Animator>();
  anim->clips.push_back({"Pop", 0.5f});
  auto* moving = button->AddComponent<BannerAdjuster>();
  Node* list = h.game().screens.canvas->AddChild("List");
  auto* listRect = list->AddComponent<RectTransform>();
  listRect->sizeDelta = Vec2{200, 400};
  auto* shrinking = list->AddComponent<BannerAdjuster>();
  shrinking->changePosition = false;
  h.Frame();
  EXPECT_FLOAT_EQ(rt->anchoredPosition.y, 300) << "no banner yet: nothing moves";
  // Resize is no way round the banner check: without a banner it leaves the position alone.
  moving->Resize();
  h.Frame();
  EXPECT_FLOAT_EQ(rt->anchoredPosition.y, 300);

  h.RunFor(0.5);
  h.game().adNetwork->RaiseAll();  // the banner loads and shows
  h.Frame();
  ASSERT_TRUE(static_cast<bool>(MacroAdsManager::Instance->bannerShowed));
  EXPECT_FLOAT_EQ(rt->anchoredPosition.y, 250) << "up by the amount";
  EXPECT_FLOAT_EQ(listRect->sizeDelta.y, 350) << "or shorter by it";
  // Without the moved flag a repeated event would shift the button a second time, to 200.
  AdvertService::onBannerShowed.Run();  // the banner event again
  EXPECT_FLOAT_EQ(rt->anchoredPosition.y, 250) << "the shift is applied once";
  EXPECT_TRUE(moving->moved);

  // An animation put the button back; Resize waits for its end and shifts again.
  rt->anchoredPosition.y = 300;
  anim->Play("Pop");
  // Unlike the banner event, Resize shifts again although moved is already set. The clip lasts 0.5
  // s, so the button is still at 300 after 0.3 s and has moved to 250 by 0.6 s; shifting earlier
  // would let the animation overwrite the result.
  moving->Resize();
  h.RunFor(0.3);
  EXPECT_FLOAT_EQ(rt->anchoredPosition.y, 300);
  h.RunFor(0.3);
  EXPECT_FLOAT_EQ(rt->anchoredPosition.y, 250);
}

// An inactive panel does not hear the banner event, so the adjuster has to check for a banner each
// time it is enabled, and still shift once at most: 300 - 30 = 270, not 240 after the second
// showing.
TEST(BannerAdjuster, APanelHiddenWhenTheBannerCameShiftsWhenShownAgain) {
  GameHarness h{BannerOptions()};
  Node* panel = h.game().screens.canvas->AddChild("Panel");
  auto* rt = panel->AddComponent<RectTransform>();
  rt->anchoredPosition = Vec2{0, 300};
  panel->AddComponent<BannerAdjuster>()->amount = 30;
  h.Frame();  // started with no banner
  panel->SetActive(false);
  h.RunFor(0.5);
  h.game().adNetwork->RaiseAll();
  h.Frame();
  ASSERT_TRUE(static_cast<bool>(MacroAdsManager::Instance->bannerShowed));
  EXPECT_FLOAT_EQ(rt->anchoredPosition.y, 300) << "hidden: it missed the event";
  // The shift is expected straight from SetActive, with no frame in between, so the panel is never
  // drawn at its old place.
  panel->SetActive(true);
  EXPECT_FLOAT_EQ(rt->anchoredPosition.y, 270);
  panel->SetActive(false);
  panel->SetActive(true);
  EXPECT_FLOAT_EQ(rt->anchoredPosition.y, 270) << "once only";
}

TEST(BannerAdjuster, AScreenAlreadyUpMakesRoomWhenTheBannerArrives) {
  GameHarness h{BannerOptions()};
  ExpAndCoinConfigs& keys = FightHub::config().expAndCoinConfigs;
  keys.DisableKey(keys.selectLanguageForTheFirstTimeKey);  // the menu panel shows at once
  FightHub::StartMainMenuScreen(0);
  h.RunFor(1);
  Node* panel = h.Find("MainMenuScreen/MainMenuPanel");
  ASSERT_NE(panel, nullptr);
  // Taken while the screen is up and the banner is still held back, so the final check measures
  // the banner's shift alone, wherever the menu layout puts the panel.
  const float before = panel->GetComponent<RectTransform>()->rect.y;
  h.game().adNetwork->RaiseAll();
  h.Frames(2);
  ASSERT_TRUE(static_cast<bool>(MacroAdsManager::Instance->bannerShowed));
  EXPECT_TRUE(panel->GetComponent<BannerAdjuster>()->moved);
  EXPECT_FLOAT_EQ(panel->GetComponent<RectTransform>()->rect.y, before - 50);
}

// A stand-in joystick that records what its handlers receive.
struct HandlerLog : Component, PointerDownHandler, PointerUpHandler, DragHandler {
  // Events are stored as copies in order of arrival, so the test can compare both the sequence and
  // the full data afterwards.
  std::vector<std::pair<std::string, PointerEventData>> got;
  void OnPointerDown(const PointerEventData& d) override { got.push_back({"down", d}); }
  void OnPointerUp(const PointerEventData& d) override { got.push_back({"up", d}); }
  void OnDrag(const PointerEventData& d) override { got.push_back({"drag", d}); }
};

TEST(JoystickLayout, PassesEveryPressDragAndReleaseOfItsAreaUnchangedToTheJoystick) {
  GameHarness h;
  // A canvas over the screens, so only these nodes lie under the presses.
  Node* canvas = h.engine().sceneRoot().AddChild("Overlay");
  canvas->AddComponent<RectTransform>();
  canvas->AddComponent<Canvas>()->sortingOrder = 100;
  Node* stick = canvas->AddChild("Stick");  // a corner of its own, away from the presses
  auto* stickRect = stick->AddComponent<RectTransform>();
  // If the stick lay under a press it would receive that event directly, and the log could not
  // show that the area had passed it on.
  stickRect->anchorMin = stickRect->anchorMax = stickRect->pivot = {0, 0};
  stickRect->sizeDelta = {10, 10};
  auto* joystick = stick->AddComponent<HandlerLog>();
  Node* area = canvas->AddChild("TouchArea");
  area->AddComponent<RectTransform>()->anchorMin = {0, 0.5f};  // the lower half
  area->AddComponent<JoystickLayout>()->joystick = stick;
  h.Frame();  // the layout starts and finds the handlers

  using K = InputEvent::Kind;
  const float w = h.engine().screenWidth, ht = h.engine().screenHeight;
  h.Pointer(K::PointerDown, w * 0.5f, ht * 0.25f);  // the upper half: not the area's
  h.Pointer(K::PointerUp, w * 0.5f, ht * 0.25f);
  h.Pointer(K::PointerDown, w * 0.5f, ht * 0.75f);
  h.Pointer(K::Drag, w * 0.6f, ht * 0.7f);
  // A release belongs to the node that took the press, not to the node under the pointer. If it
  // were lost, the joystick would stay held.
  h.Pointer(K::PointerUp, w * 0.9f, ht * 0.1f);  // released outside: still the area's
  h.Frame();
  // The points repeat the expressions used for the input, so exact comparison of the floats holds.
  // Each delta counts from the previous event rather than from the press: the release expects lift
  // minus drag, about 0.3 of the width.
  const Vec2 press{w * 0.5f, ht * 0.75f}, drag{w * 0.6f, ht * 0.7f}, lift{w * 0.9f, ht * 0.1f};
  const std::vector<std::pair<std::string, PointerEventData>> expected = {
      {"down", {press, press, {0, 0}}},
      {"drag", {press, drag, {drag.x - press.x, drag.y - press.y}}},
      {"up", {press, lift, {lift.x - drag.x, lift.y - drag.y}}}};
  // Exactly three events also proves that the press in the upper half left no trace, and it keeps
  // the loop's indexing within range.
  ASSERT_EQ(joystick->got.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(joystick->got[i].first, expected[i].first);
    EXPECT_EQ(joystick->got[i].second, expected[i].second) << expected[i].first;
  }
}

}  // namespace
}  // namespace brawlnova::testing
