/*
 * Tests the UI toolkit from layout up to input: placing rectangles, scaling the canvas, moving the
 * highlight by direction, following pointer presses, and telling listeners about changes.
 * NavigationTest builds a canvas with buttons at given centres, and PointerTest adds areas that
 * record the pointer events they get. The direction tests call events.Layout() after adding or
 * resizing controls, because the search works on placed rectangles. Pointer input is queued on the
 * engine and handled when it runs a frame. Layout is in canvas units with y growing downwards,
 * while pointer events are in screen pixels.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/engine/engine.h"
#include "platform/ui/event_system.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/widgets.h"

namespace brawlnova {
namespace {

// Anchors are fractions of the parent's rectangle, and size is added to the span between them, so
// a box whose anchors coincide gets size as it is.
struct PlaceCase {
  const char* what;
  Vec2 anchorMin, anchorMax, pivot, position, size;
  Rect expected;
};

class RectPlacement : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(RectPlacement, PlacesFromAnchorsPivotPositionAndSize) {
  const PlaceCase c = GetParam();
  RectTransform rt;
  rt.anchorMin = c.anchorMin;
  rt.anchorMax = c.anchorMax;
  rt.pivot = c.pivot;
  rt.anchoredPosition = c.position;
  rt.sizeDelta = c.size;
  rt.Place(Rect{100, 50, 400, 200});
  EXPECT_FLOAT_EQ(rt.rect.x, c.expected.x) << c.what;
  EXPECT_FLOAT_EQ(rt.rect.y, c.expected.y) << c.what;
  EXPECT_FLOAT_EQ(rt.rect.width, c.expected.width) << c.what;
  EXPECT_FLOAT_EQ(rt.rect.height, c.expected.height) << c.what;
}

// Worked through for the stretch with margins: the anchors span the parent's 400 by 200, and the
// size takes off 20 and 10, leaving 380 by 190. The middle pivot sits at the parent's middle, 300
// and 150, so the corner is at 300 - 190 = 110 and 150 - 95 = 55. For the horizontal band the
// pivot is a quarter of the way down, at 100, so a height of 40 starts at 80.
INSTANTIATE_TEST_SUITE_P(
    Layout, RectPlacement,
    ::testing::Values(PlaceCase{"stretch", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {100, 50, 400, 200}},
                      PlaceCase{"stretch with margins", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -10}, {110, 55, 380, 190}},
                      PlaceCase{"centred box", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 40}, {250, 130, 100, 40}},
                      PlaceCase{"top-left box moved", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 30}, {110, 70, 50, 30}},
                      PlaceCase{"bottom-right pivot", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {60, 20}, {440, 230, 60, 20}},
                      PlaceCase{"horizontal band", {0, .25f}, {1, .25f}, {.5f, .5f}, {0, 0}, {0, 40}, {100, 80, 400, 40}}));

TEST(Toolkit, CanvasMatchesTheHeightAndGridAndScrollPlaceTheirChildren) {
  Engine engine;
  EventSystem events(engine);
  Node* canvasNode = engine.sceneRoot().AddChild("Canvas");
  canvasNode->AddComponent<RectTransform>();
  auto* canvas = canvasNode->AddComponent<Canvas>();
  Node* grid = canvasNode->AddChild("Grid");
  auto* gridRt = grid->AddComponent<RectTransform>();
  gridRt->anchorMin = {0, 0};
  gridRt->anchorMax = {0, 0};
  gridRt->pivot = {0, 0};
  // Wide enough for three columns, which take 3 * 100 + 2 * 10 = 320 units; four would take 430.
  gridRt->sizeDelta = {330, 400};
  auto* layout = grid->AddComponent<GridLayoutGroup>();
  layout->cellSize = {100, 50};
  layout->spacing = {10, 5};
  std::vector<RectTransform*> cells;
  for (int i = 0; i < 5; ++i) cells.push_back(grid->AddChild("Cell" + std::to_string(i))->AddComponent<RectTransform>());
  cells[1]->node().SetActive(false);  // inactive children take no cell

  // The scale is the screen's height over 720 units: 1440 / 720 = 2, and the width becomes 2560 /
  // 2 = 1280 units.
  engine.screenWidth = 2560;
  engine.screenHeight = 1440;
  events.Layout();
  EXPECT_FLOAT_EQ(canvas->scale, 2);
  EXPECT_FLOAT_EQ(canvas->rect.width, 1280);
  EXPECT_FLOAT_EQ(canvas->rect.height, 720);
  // Three columns fit in 330 units: 0, 2, 3 on the first row, 4 on the second.
  EXPECT_FLOAT_EQ(cells[0]->rect.x, 0);
  EXPECT_FLOAT_EQ(cells[2]->rect.x, 110);
  EXPECT_FLOAT_EQ(cells[3]->rect.x, 220);
  EXPECT_FLOAT_EQ(cells[4]->rect.x, 0);
  EXPECT_FLOAT_EQ(cells[4]->rect.y, 55);

  Node* view = canvasNode->AddChild("View");
  auto* viewRt = view->AddComponent<RectTransform>();
  viewRt->anchorMin = viewRt->anchorMax = viewRt->pivot = {0, 0};
  viewRt->sizeDelta = {200, 100};
  auto* scroll = view->AddComponent<ScrollRect>();
  Node* content = view->AddChild("Content");
  auto* contentRt = content->AddComponent<RectTransform>();
  contentRt->anchorMin = contentRt->anchorMax = contentRt->pivot = {0, 0};
  contentRt->sizeDelta = {200, 500};
  scroll->content = content;
  scroll->horizontal = false;
  scroll->SetNormalizedPosition(0, 0.5f);
  events.Layout();
  EXPECT_FLOAT_EQ(contentRt->rect.y, -200) << "halfway through 400 units of overflow";
  scroll->SetNormalizedPosition(0, 2);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition, 1);
}

// A screen-like tree of buttons at given centres, for navigation and taps.
class NavigationTest : public ::testing::Test {
 protected:
  NavigationTest() : events(engine) {
    root = engine.sceneRoot().AddChild("Canvas");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>();
  }
  // The given point is the middle of an 80 by 40 box, in canvas units. The listener captures a
  // copy of the name, so it does not depend on the argument's lifetime, and records the clicks in
  // the order in which they come.
  Button* Add(const std::string& name, float cx, float cy) {
    Node* n = root->AddChild(name);
    auto* rt = n->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->anchoredPosition = {cx, cy};
    rt->sizeDelta = {80, 40};
    auto* b = n->AddComponent<Button>();
    b->AddListener([this, name] { clicked.push_back(name); });
    return b;
  }
  // Declared before events, which is built from it: members are constructed in the order of their
  // declarations, not in that of the initialiser list.
  Engine engine;
  EventSystem events;
  Node* root;
  std::vector<std::string> clicked;
};

TEST_F(NavigationTest, FirstSelectableIsTopmostThenLeftmostAndSkipsDisabledControls) {
  Add("Low", 100, 600);
  Add("TopRight", 900, 100);
  Button* topLeft = Add("TopLeft", 300, 100);
  // Hidden and Off lie higher and further left than TopLeft, so either would be found first if it
  // were not skipped.
  Button* hidden = Add("Hidden", 50, 20);
  hidden->node().SetActive(false);
  Button* off = Add("Off", 60, 30);
  off->interactable = false;
  events.Layout();
  EXPECT_EQ(EventSystem::FindFirst(*root), topLeft);
  topLeft->interactable = false;
  EXPECT_EQ(EventSystem::FindFirst(*root)->node().name(), "TopRight");
}

TEST_F(NavigationTest, ADirectionLeadsToTheNearestControlThatWay) {
  Button* centre = Add("Centre", 500, 300);
  Add("Right", 700, 300);
  Add("FarRight", 1100, 300);
  // Nearer sideways than Right, 150 units against 200, but out of Centre's row, so the move right
  // passes it by.
  Add("RightAndDown", 650, 420);
  Add("Up", 500, 100);
  Add("UpLeft", 300, 150);
  events.Layout();
  struct Case {
    float dx, dy;
    const char* expected;
  };
  // A control in line wins where there is one. To the left and below there is none, so the
  // diagonal UpLeft and RightAndDown are taken.
  for (const Case c : {Case{1, 0, "Right"}, Case{0, -1, "Up"}, Case{-1, 0, "UpLeft"}, Case{0, 1, "RightAndDown"}}) {
    Selectable* next = EventSystem::FindInDirection(*root, *centre, c.dx, c.dy);
    ASSERT_NE(next, nullptr) << c.expected;
    EXPECT_EQ(next->node().name(), c.expected);
  }
  Selectable* farRight = root->Find("FarRight")->GetComponent<Button>();
  EXPECT_EQ(EventSystem::FindInDirection(*root, *farRight, 1, 0), nullptr) << "nothing lies further right";
}

TEST_F(NavigationTest, AControlInTheSameRowWinsOverANearerOneBelow) {
  // A menu's last row: Options and Credits side by side, Exit centred below them.
  Button* options = Add("Options", 360, 500);
  Button* credits = Add("Credits", 840, 500);
  Add("Exit", 600, 600);
  events.Layout();
  // Exit is nearer, 260 units against 480, yet lies 100 below; the row decides.
  EXPECT_EQ(EventSystem::FindInDirection(*root, *options, 1, 0), credits);
  EXPECT_EQ(EventSystem::FindInDirection(*root, *credits, 0, 1)->node().name(), "Exit");
  EXPECT_EQ(EventSystem::FindInDirection(*root, *credits, -1, 0), options);
}

TEST_F(NavigationTest, DownReachesTheWideButtonJustBelowBeforeTheBetterCentredRowUnderIt) {
  // The main menu's last rows: Games, the wide Sign in just below it, then the link row.
  Button* games = Add("Games", 384, 534);
  games->node().GetComponent<RectTransform>()->sizeDelta = {300, 44};
  Button* signIn = Add("SignIn", 640, 584);
  signIn->node().GetComponent<RectTransform>()->sizeDelta = {720, 40};
  const char* links[] = {"Rate", "Facebook", "Twitter"};
  for (int i = 0; i < 3; ++i) Add(links[i], 146 + 247 * i, 639)->node().GetComponent<RectTransform>()->sizeDelta = {240, 34};
  events.Layout();
  // Sign in begins 8 units below Games and reaches under it from 280 to 534. Facebook is centred
  // within 9 units of Games but begins 66 below it, so the nearer row wins over the better
  // centring.
  EXPECT_EQ(EventSystem::FindInDirection(*root, *games, 0, 1), signIn) << "not skipped for Facebook under Games";
  EXPECT_EQ(EventSystem::FindInDirection(*root, *signIn, 0, 1)->node().name(), "Twitter") << "the best centred below";
  EXPECT_EQ(EventSystem::FindInDirection(*root, *root->Find("Facebook")->GetComponent<Button>(), 0, -1), signIn);
}

TEST_F(NavigationTest, DownFromATabReachesTheRowJustBelowNotAFarButtonWhoseEdgeReachesUnderIt) {
  // The cloth shop: three tabs, the shown page's Equip row just below them, and Back at the
  // bottom, which reaches a little under the middle tab (by a few units in the terminal,
  // more in the window) or, wider still, a little under the last.
  auto box = [this](const std::string& name, float x0, float x1, float y0, float y1) {
    Button* b = Add(name, (x0 + x1) / 2, (y0 + y1) / 2);
    b->node().GetComponent<RectTransform>()->sizeDelta = {x1 - x0, y1 - y0};
    return b->node().GetComponent<RectTransform>();
  };
  box("Head", 12, 228, 288, 324);
  box("Body", 246, 462, 288, 324);
  box("Foot", 480, 696, 288, 324);
  // Equip starts 3.6 units below the tabs but ends at 192, so it does not reach under Body, which
  // starts at 246.
  box("Equip", 9.6f, 192, 327.6f, 356.4f);
  RectTransform* back = box("Back", 12, 252, 684, 720);
  struct Case {
    float backRight;  // where Back ends
    const char* from;
    float dx, dy;
    const char* expected;
  };
  // Ending at 252, Back reaches 6 units under Body, and ending at 500 it reaches 20 under Foot. A
  // partial overlap like this does not outweigh Equip, which is far nearer even though it lies
  // under neither tab.
  for (const Case c : {Case{252, "Head", 0, 1, "Equip"}, Case{252, "Body", 0, 1, "Equip"}, Case{252, "Foot", 0, 1, "Equip"},
                       Case{252, "Equip", 0, 1, "Back"}, Case{252, "Back", 0, -1, "Equip"}, Case{252, "Equip", 0, -1, "Head"},
                       Case{252, "Head", 1, 0, "Body"}, Case{252, "Foot", -1, 0, "Body"},
                       Case{268.8f, "Body", 0, 1, "Equip"}, Case{268.8f, "Back", 0, -1, "Equip"},
                       Case{500, "Foot", 0, 1, "Equip"}, Case{500, "Back", 0, -1, "Equip"},
                       // Wholly under the tab, Back is in its column and the nearest there.
                       Case{500, "Body", 0, 1, "Back"}}) {
    // The left edge stays at 12 while the right one moves: for 252 the centre is 132 and the width
    // 240. Layout has to follow, since the search reads the placed rectangles.
    back->anchoredPosition.x = (12 + c.backRight) / 2;
    back->sizeDelta.x = c.backRight - 12;
    events.Layout();
    Selectable* next = EventSystem::FindInDirection(*root, *root->Find(c.from)->GetComponent<Button>(), c.dx, c.dy);
    ASSERT_NE(next, nullptr) << c.from << " " << c.dx << "," << c.dy;
    EXPECT_EQ(next->node().name(), c.expected) << c.from << " " << c.dx << "," << c.dy << ", Back ending at " << c.backRight;
  }
}

TEST_F(NavigationTest, ASidewaysMoveNeverJumpsToARowBelowThatOnlySticksOut) {
  // A main menu: two columns of wide buttons, then a row of five small ones, the last hidden.
  auto wide = [this](const std::string& name, float cx, float cy) {
    Button* b = Add(name, cx, cy);
    b->node().GetComponent<RectTransform>()->sizeDelta = {300, 48};
    return b;
  };
  wide("Options", 384, 380);
  wide("Credits", 896, 380);
  wide("Games", 384, 480);
  wide("Exit", 896, 480);
  const char* small[] = {"Rate", "Facebook", "Twitter", "Share", "Network"};
  for (int i = 0; i < 5; ++i) {
    Button* b = Add(small[i], 128 + 256 * i, 600);
    b->node().GetComponent<RectTransform>()->sizeDelta = {250, 40};
  }
  root->Find("Network")->SetActive(false);
  events.Layout();
  struct Case {
    const char* from;
    float dx, dy;
    const char* expected;  // nullptr: the highlight stays
  };
  // Rate reaches further left than Options, 3 against 234, but ends at 253, inside the span of
  // Options, so it does not count as lying to the left. In the test of directions UpLeft did
  // count, ending at 340 where Centre begins at 460. Share has no move right: Network is hidden,
  // and Exit and Credits, which stick out to 1046 against its 1021, lie in rows above.
  for (const Case c : {Case{"Options", -1, 0, nullptr}, Case{"Games", -1, 0, nullptr}, Case{"Share", 1, 0, nullptr},
                       Case{"Options", 1, 0, "Credits"}, Case{"Exit", -1, 0, "Games"}, Case{"Share", -1, 0, "Twitter"},
                       Case{"Games", 0, 1, "Facebook"}, Case{"Rate", 0, -1, "Games"}, Case{"Exit", 0, 1, "Share"}}) {
    Selectable* from = root->Find(c.from)->GetComponent<Button>();
    Selectable* next = EventSystem::FindInDirection(*root, *from, c.dx, c.dy);
    if (c.expected == nullptr) {
      // The message is evaluated when the check fails, and then next is not null, so its name can
      // be read.
      EXPECT_EQ(next, nullptr) << c.from << " " << c.dx << "," << c.dy << " went to " << next->node().name();
    } else {
      ASSERT_NE(next, nullptr) << c.from << " " << c.dx << "," << c.dy;
      EXPECT_EQ(next->node().name(), c.expected) << c.from << " " << c.dx << "," << c.dy;
    }
  }
}

TEST_F(NavigationTest, ANeighbourInTheRowThatSlightlyOverlapsTheHighlightIsStillBesideIt) {
  // A squeezed row: a toggle whose slider starts a few units inside it, and tabs that overlap.
  auto sized = [this](const std::string& name, float cx, float cy, float w, float h) {
    Add(name, cx, cy)->node().GetComponent<RectTransform>()->sizeDelta = {w, h};
  };
  // Toggle ends at 458 and Slider starts at 453; Tab0 ends at 352 and Tab1 starts at 320. A rule
  // that wants a neighbour to start past the edge would find nothing in these rows.
  sized("Toggle", 434, 141, 48, 24);
  sized("Slider", 603, 141, 300, 24);
  sized("Tab0", 192, 400, 320, 48);
  sized("Tab1", 480, 400, 320, 48);
  events.Layout();
  struct Case {
    const char* from;
    float dx;
    const char* expected;
  };
  for (const Case c : {Case{"Toggle", 1, "Slider"}, Case{"Slider", -1, "Toggle"}, Case{"Tab1", -1, "Tab0"},
                       Case{"Tab0", 1, "Tab1"}}) {
    Selectable* next = EventSystem::FindInDirection(*root, *root->Find(c.from)->GetComponent<Button>(), c.dx, 0);
    ASSERT_NE(next, nullptr) << c.from;
    EXPECT_EQ(next->node().name(), c.expected) << c.from;
  }
}

TEST_F(NavigationTest, AnAwaitedControlIsHighlightedOnceShownElseItsNeighbourOrTheClosingPanelsReturn) {
  // A rebuilt screen: the control the player left it with, found again by its path.
  struct Case {
    const char* what;
    std::function<void(Button& used, Node& page)> state;
    const char* highlighted;   // after the wait ended
    const char* afterPanel;    // what a closing panel gives back, "" for nothing
  };
  const Case cases[] = {
      {"shown", [](Button&, Node&) {}, "Page/Used", ""},
      {"turned off", [](Button& used, Node&) { used.interactable = false; }, "Page/Near", ""},
      {"under a panel", [](Button& used, Node&) {
         // Added to the canvas after the page, so it lies on top, and stretched over the whole
         // canvas, so it covers Used.
         Node* panel = used.node().parent()->parent()->AddChild("Panel");
         auto* rt = panel->AddComponent<RectTransform>();
         rt->anchorMin = {0, 0};
         rt->anchorMax = {1, 1};
         panel->AddComponent<Image>();
       }, "", "Page/Used"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Node* page = root->AddChild("Page");
    page->AddComponent<RectTransform>()->anchorMax = {1, 1};
    auto place = [page](const std::string& name, float cx) {
      Node* n = page->AddChild(name);
      auto* rt = n->AddComponent<RectTransform>();
      rt->anchorMin = rt->anchorMax = {0, 0};
      rt->anchoredPosition = {cx, 300};
      rt->sizeDelta = {80, 40};
      return n->AddComponent<Button>();
    };
    // In one row at 100, 500 and 600, so that Near is the neighbour closest to Used, and not the
    // first one added.
    place("Far", 100);
    place("Near", 500);
    Button* used = place("Used", 600);
    c.state(*used, *page);
    events.SetSelected(nullptr);
    events.Layout();
    events.AwaitControl(*root, "Page/Used");
    // Tries the wait once: Used is selected if it can be, Near in its place if it is turned off,
    // and nothing while a panel covers it.
    events.ResumeAwaited(*root);
    Selectable* now = events.selected();
    EXPECT_EQ(now ? EventSystem::PathUnder(*root, *now) : "", c.highlighted);
    // TakeRemembered must hand out nothing while the panel is there; once the panel is destroyed
    // and a frame has run, it gives back Used.
    Selectable* back = events.TakeRemembered(*root);
    if (Node* panel = root->Find("Panel")) {
      EXPECT_EQ(back, nullptr) << "still covered";
      panel->Destroy();
      engine.RunFrame(1.0 / 60);
      back = events.TakeRemembered(*root);
    }
    EXPECT_EQ(back ? EventSystem::PathUnder(*root, *back) : "", c.afterPanel);
    page->Destroy();
    engine.RunFrame(1.0 / 60);
  }

  // A page not shown yet is waited for; a tap ends the wait.
  Button* later = Add("Later", 200, 200);
  later->node().SetActive(false);
  events.AwaitControl(*root, "Later");
  // Finding the control hidden does not use the wait up: the same wait succeeds in the later call,
  // with no second AwaitControl.
  events.ResumeAwaited(*root);
  EXPECT_EQ(events.selected(), nullptr);
  later->node().SetActive(true);
  events.ResumeAwaited(*root);
  EXPECT_EQ(events.selected(), later);
  events.SetSelected(nullptr);
  later->node().SetActive(false);
  events.AwaitControl(*root, "Later");
  InputEvent tap;
  tap.kind = InputEvent::Kind::PointerDown;
  // Later is hidden when the press comes, so it is the press itself, not a hit on the control,
  // that ends the wait.
  engine.PushInput(tap);
  engine.RunFrame(1.0 / 60);
  later->node().SetActive(true);
  events.ResumeAwaited(*root);
  EXPECT_EQ(events.selected(), nullptr) << "the tap came first";
}

TEST_F(NavigationTest, ATapClicksTheTopmostControlUnderThePointerOnly) {
  Add("Under", 200, 200);
  Add("Over", 210, 200);  // added later: drawn on top
  Button* off = Add("Off", 600, 200);
  off->interactable = false;
  // One pixel is one canvas unit at this size, so the first tap falls where Under, 160 to 240, and
  // Over, 170 to 250, overlap.
  engine.screenWidth = 1280;
  engine.screenHeight = 720;
  for (auto [x, y] : {std::pair{205.0f, 200.0f}, std::pair{600.0f, 200.0f}, std::pair{1000.0f, 700.0f}}) {
    InputEvent tap;
    tap.kind = InputEvent::Kind::PointerDown;
    tap.x = x;
    tap.y = y;
    engine.PushInput(tap);
  }
  engine.RunFrame(1.0 / 60);
  EXPECT_EQ(clicked, (std::vector<std::string>{"Over"}));
  // The taps on the disabled button and on empty space leave the selection alone.
  EXPECT_EQ(events.selected()->node().name(), "Over");
  EXPECT_TRUE(engine.menuInput().tapped());
}

// Records what each pointer handler receives.
struct PointerLog : Component, PointerDownHandler, PointerUpHandler, DragHandler {
  using Entry = std::pair<std::string, PointerEventData>;
  // Not owned; has to be set before the first event, as the handlers do not check it.
  std::vector<Entry>* log = nullptr;
  void OnPointerDown(const PointerEventData& d) override { log->push_back({node().name() + " down", d}); }
  void OnPointerUp(const PointerEventData& d) override { log->push_back({node().name() + " up", d}); }
  void OnDrag(const PointerEventData& d) override { log->push_back({node().name() + " drag", d}); }
};

class PointerTest : public NavigationTest {
 protected:
  PointerTest() {
    // Half the reference size: a screen pixel is two canvas units.
    engine.screenWidth = 640;
    engine.screenHeight = 360;
  }
  // Anchors and pivot at the top left make r the area's own rectangle in canvas units. The areas
  // write to one shared list, so the order of events between them is kept too.
  PointerLog* Area(const std::string& name, Rect r) {
    Node* n = root->AddChild(name);
    auto* rt = n->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->anchoredPosition = {r.x, r.y};
    rt->sizeDelta = {r.width, r.height};
    auto* area = n->AddComponent<PointerLog>();
    area->log = &got;
    return area;
  }
  void Send(InputEvent::Kind kind, float x, float y) {
    InputEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    engine.PushInput(e);
  }
  std::vector<PointerLog::Entry> got;
};

TEST_F(PointerTest, APressOffTheControlsHoldsTheTopmostHandlerForItsDragsAndRelease) {
  // In pixels, Field covers 0 to 640 by 150 to 360, and Pad 500 to 600 by 250 to 350.
  Area("Field", Rect{0, 300, 1280, 420});
  Area("Pad", Rect{1000, 500, 200, 200});  // added later: on top
  Add("Jab", 400, 420);                      // a control over the field: units 360-440 x 400-440
  using K = InputEvent::Kind;
  Send(K::PointerDown, 200, 210);  // on the control
  Send(K::Drag, 260, 210);
  Send(K::PointerUp, 260, 210);
  Send(K::PointerUp, 100, 100);  // a release with nothing pressed
  Send(K::PointerDown, 100, 250);
  Send(K::Drag, 130, 250);
  Send(K::Drag, 130, 200);
  Send(K::PointerUp, 600, 20);  // released off the field: the field still hears it
  Send(K::PointerDown, 550, 300);
  engine.RunFrame(1.0 / 60);
  EXPECT_EQ(clicked, (std::vector<std::string>{"Jab"})) << "a press on a control taps it once";
  // The data holds the press point, the current point and the step since the event before, in
  // screen pixels: the release gives 600 - 130 = 470 and 20 - 200 = -180. The press on Jab leaves
  // no entry, although Field lies under it.
  const std::vector<PointerLog::Entry> expected = {
      {"Field down", {{100, 250}, {100, 250}, {0, 0}}},  {"Field drag", {{100, 250}, {130, 250}, {30, 0}}},
      {"Field drag", {{100, 250}, {130, 200}, {0, -50}}}, {"Field up", {{100, 250}, {600, 20}, {470, -180}}},
      {"Pad down", {{550, 300}, {550, 300}, {0, 0}}}};
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].first, expected[i].first) << i;
    EXPECT_EQ(got[i].second, expected[i].second) << got[i].first;
  }
}

TEST_F(PointerTest, AHiddenTargetHearsNoMoreAndALostReleaseComesBeforeTheNextPress) {
  PointerLog* field = Area("Field", Rect{0, 0, 1280, 720});
  using K = InputEvent::Kind;
  Send(K::PointerDown, 10, 10);
  Send(K::PointerDown, 40, 20);  // the release of the first press never came
  engine.RunFrame(1.0 / 60);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[1].first, "Field up");
  EXPECT_EQ(got[1].second.position, (Vec2{10, 10})) << "released where it was";
  EXPECT_EQ(got[2].first, "Field down");
  EXPECT_EQ(events.pressed(), field);

  field->node().SetActive(false);
  Send(K::Drag, 50, 20);
  Send(K::PointerUp, 50, 20);
  engine.RunFrame(1.0 / 60);
  // The count is still 3: once hidden, the field hears neither the drag nor the release, and is
  // let go.
  EXPECT_EQ(got.size(), 3u);
  EXPECT_EQ(events.pressed(), nullptr);
}

TEST(Toolkit, ControlsActOnlyWhenSelectableAndTellTheirListeners) {
  Engine engine;
  Node* n = engine.sceneRoot().AddChild("Controls");
  auto* button = n->AddComponent<Button>();
  int clicks = 0;
  button->AddListener([&] { ++clicks; });
  // Of the three clicks the first counts: at the second the button is not interactable, at the
  // third its node is inactive.
  button->Click();
  button->interactable = false;
  button->Click();
  button->interactable = true;
  n->SetActive(false);
  button->Click();
  EXPECT_EQ(clicks, 1);
  n->SetActive(true);

  auto* toggle = n->AddComponent<Toggle>();
  std::vector<bool> values;
  toggle->AddListener([&](bool on) { values.push_back(on); });
  toggle->Submit();
  toggle->SetIsOn(true);  // unchanged: no call
  toggle->Submit();
  EXPECT_EQ(values, (std::vector<bool>{true, false}));

  auto* slider = n->AddComponent<Slider>();
  slider->minValue = 0;
  slider->maxValue = 5;
  slider->wholeNumbers = true;
  std::vector<float> seen;
  slider->AddListener([&](float v) { seen.push_back(v); });
  slider->Adjust(1);
  slider->Adjust(1);
  slider->SetValue(9);
  slider->Adjust(1);  // already at the top
  slider->Adjust(-1);
  // The range holds the 9 down to 5. The step up from there changes nothing and so calls no
  // listener, which is why 5 appears once.
  EXPECT_EQ(seen, (std::vector<float>{1, 2, 5, 4}));

  auto* animator = n->AddComponent<Animator>();
  animator->clips = {{"In", 0.5f}};
  EXPECT_FALSE(animator->Play("Missing"));
  EXPECT_TRUE(animator->Play("In"));
  // 29 frames are about 0.483 s, still inside the clip; 31 are about 0.517 s. The state after
  // exactly 30, at the edge of 0.5, is not checked, as rounding could decide it.
  for (int i = 0; i < 29; ++i) engine.RunFrame(1.0 / 60);
  EXPECT_TRUE(animator->IsPlaying());
  engine.RunFrame(1.0 / 60);
  engine.RunFrame(1.0 / 60);
  EXPECT_FALSE(animator->IsPlaying());
  EXPECT_EQ(animator->currentClip(), "In");
}

}  // namespace
}  // namespace brawlnova
