// The browser's input turned into the game's: several fingers over the game's one
// pointer, and keys and pad buttons whose release the browser reports.
#include <gtest/gtest.h>

#include "framework/stock/virtual_joystick.h"
#include "platform/engine/engine.h"
#include "platform/ui/event_system.h"
#include "platform/ui/widgets.h"
#include "web/web_input.h"

namespace brawlnova {
namespace {

// A canvas at the reference size (a pixel is a unit) with the fight's joystick
// over the right half and two move buttons on the left.
class TouchTest : public ::testing::Test {
 protected:
  // The ring's zero corner is at (900, 300) and it is 200 wide and high, so a touch at (1000, 320)
  // falls inside it, while the buttons near y 600 lie well clear of it.
  TouchTest() : events(engine) {
    engine.screenWidth = 1280;
    engine.screenHeight = 720;
    Node* canvas = engine.sceneRoot().AddChild("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    Node* node = canvas->AddChild("Joystick");
    auto* ring = node->AddComponent<RectTransform>();
    ring->anchorMin = ring->anchorMax = ring->pivot = {0, 0};
    ring->anchoredPosition = {900, 300};
    ring->sizeDelta = {200, 200};
    auto* knob = node->AddChild("Knob")->AddComponent<RectTransform>();
    knob->anchorMin = knob->anchorMax = {0.5f, 0.5f};
    joystick = node->AddComponent<VirtualJoystick>();
    joystick->ring = ring;
    joystick->knob = knob;
    for (auto [name, x] : {std::pair{"Jab", 100.0f}, std::pair{"Kick", 300.0f}}) {
      Node* n = canvas->AddChild(name);
      auto* rt = n->AddComponent<RectTransform>();
      rt->anchorMin = rt->anchorMax = {0, 0};
      rt->anchoredPosition = {x, 600};
      rt->sizeDelta = {120, 60};
      // The listener outlives the loop, so it keeps its own copy of the name. The order of the
      // names in clicked is the order of the clicks.
      n->AddComponent<Button>()->AddListener([this, name = std::string(name)] { clicked.push_back(name); });
    }
    // Layout runs before the hit test because a test calls router.Down before Send has run its
    // first frame, when nothing may have been laid out yet.
    router.onControl = [this](float x, float y) {
      events.Layout();
      return events.HitTest(x, y) != nullptr;
    };
  }
  // All events of one call are queued before a single frame runs, so they reach the game together.
  // The router call in the argument is evaluated before that frame.
  void Send(const std::vector<InputEvent>& list) {
    for (const InputEvent& e : list) engine.PushInput(e);
    engine.RunFrame(1.0 / 60);
  }
  // The engine must stay declared before events, which is constructed from it: members are built
  // in the order of declaration, whatever the initializer list says.
  Engine engine;
  EventSystem events;
  VirtualJoystick* joystick = nullptr;
  TouchRouter router;
  std::vector<std::string> clicked;
};

// Finger 7 holds the joystick throughout while fingers 8 and 9 come and go. The numbers are the
// ids the router tells fingers apart by.
TEST_F(TouchTest, TheJoystickStaysHeldWhileAnotherFingerTapsTheMoves) {
  Send(router.Down(7, 1000, 320));
  Send(router.Move(7, 1060, 320));
  ASSERT_TRUE(joystick->held());
  const Vec2 offset = joystick->offset();
  ASSERT_GT(offset.x, 0.4f);

  Send(router.Down(8, 100, 600));  // Jab, under the other thumb
  // Finger 8 is still down here, so the click has to come from the press and not wait for the
  // release.
  EXPECT_EQ(clicked, (std::vector<std::string>{"Jab"}));
  EXPECT_TRUE(joystick->held()) << "the tap let go of the joystick";
  EXPECT_EQ(joystick->offset(), offset) << "the knob moved back";
  Send(router.Move(8, 110, 600));
  Send(router.Up(8, 110, 600));
  Send(router.Down(9, 300, 600));  // Kick
  // y 260 is above the ring's edge at 300, so the drag must go on outside the ring.
  Send(router.Move(7, 1000, 260));  // the joystick finger goes on dragging: up, to guard
  EXPECT_EQ(clicked, (std::vector<std::string>{"Jab", "Kick"}));
  EXPECT_TRUE(joystick->held());
  // y grows downward, so a drag from 320 to 260 gives a negative offset.
  EXPECT_LT(joystick->offset().y, -0.4f);

  Send(router.Up(7, 1000, 260));
  EXPECT_FALSE(joystick->held());
  Send(router.Up(9, 300, 600));
  // Finger 10 can take hold of the joystick only if the router has forgotten the earlier fingers;
  // a finger treated as a mere tap would not leave it held.
  Send(router.Down(10, 1000, 320));  // with every finger up, the next one is the pointer again
  EXPECT_TRUE(joystick->held());
}

// The exact list is the check: a second press of the first button would add another "Jab". Finger
// 1 is never lifted, so it is still down when finger 2 lands.
TEST_F(TouchTest, AFingerOnAControlIsNotPressedAgainByTheNextFinger) {
  Send(router.Down(1, 100, 600));
  Send(router.Down(2, 300, 600));
  EXPECT_EQ(clicked, (std::vector<std::string>{"Jab", "Kick"}));
  EXPECT_FALSE(joystick->held());
}

// Turns events into short words, so a failure prints readable lists. The names are indexed by the
// numeric value of the key, so their order must follow that of the key enum, and a key added there
// needs a name here.
std::vector<std::string> Keys(const std::vector<InputEvent>& events) {
  std::vector<std::string> out;
  static const char* names[] = {"up", "down", "left", "right", "confirm", "cancel"};
  for (const InputEvent& e : events)
    out.push_back(e.kind == InputEvent::Kind::Action ? "action " + std::to_string(e.action)
                                                     : names[static_cast<int>(e.key)]);
  return out;
}

// The flags of Down are the key's repeat and whether a fight is on; Up, Frame and ReleaseAll take
// only the latter. The steps share one HeldKeys, so each expectation rests on the keys still held
// from the lines before.
TEST(HeldKeys, InAFightWalkingAndGuardingLastAsLongAsTheKeyIsHeld) {
  using V = std::vector<std::string>;
  HeldKeys keys;
  EXPECT_EQ(Keys(keys.Down("ArrowRight", false, true)), V{"right"});
  EXPECT_EQ(Keys(keys.Frame(true)), V{"right"}) << "a held key walks on, frame after frame";
  EXPECT_EQ(Keys(keys.Down("KeyA", false, true)), V{"left"}) << "the newest held key wins";
  // The move is sent alone, without a new direction, and leaves KeyA held.
  EXPECT_EQ(Keys(keys.Down("KeyJ", false, true)), V{"action 3"}) << "a move while walking";
  EXPECT_EQ(Keys(keys.Down("KeyJ", true, true)), V{}) << "a move's key repeat is no second press";
  EXPECT_EQ(Keys(keys.Up("KeyA", true)), V{"right"}) << "back to the key still held";
  EXPECT_EQ(Keys(keys.Frame(true)), V{"right"});
  EXPECT_EQ(Keys(keys.Up("ArrowRight", true)), V{"down"}) << "letting go stands still";
  // The "down" that ends a walk is sent once; with nothing held, later frames send nothing.
  EXPECT_EQ(Keys(keys.Frame(true)), V{});
  EXPECT_EQ(Keys(keys.Down("ArrowUp", false, true)), V{"up"});
  // ArrowUp is still held here, and that is why letting go of everything sends the "down".
  EXPECT_EQ(Keys(keys.ReleaseAll(true)), V{"down"}) << "a page that lost the keys stops guarding";
  EXPECT_EQ(Keys(keys.Down("Escape", true, true)), V{}) << "a held Escape pauses once";
}

// With the fight flag off, the key's own repeat moves the selection, so Frame must add nothing or
// a held key would move twice.
TEST(HeldKeys, InMenusEachPressAndRepeatMovesOnceAndAReleaseDoesNothing) {
  using V = std::vector<std::string>;
  HeldKeys keys;
  EXPECT_EQ(Keys(keys.Down("ArrowDown", false, false)), V{"down"});
  EXPECT_EQ(Keys(keys.Down("ArrowDown", true, false)), V{"down"});
  EXPECT_EQ(Keys(keys.Frame(false)), V{});
  EXPECT_EQ(Keys(keys.Up("ArrowDown", false)), V{});
  EXPECT_EQ(Keys(keys.Down("Enter", false, false)), V{"confirm"});
  EXPECT_EQ(Keys(keys.Down("KeyQ", false, false)), V{});
}

// Pad buttons by the Gamepad API's standard numbers.
constexpr int kPadA = 0, kPadB = 1, kPadX = 2, kPadStart = 9, kPadUp = 12, kPadDown = 13, kPadRight = 15;

// Button takes the index, whether it is pressed and whether a fight is on; Axis takes the axis,
// its value and the same fight flag. Axis 0 runs left to right and axis 1 up to down, negative
// values being left and up.
TEST(PadInput, InAFightTheDpadStickAndGuardLastAsLongAsTheyAreHeld) {
  using V = std::vector<std::string>;
  PadInput pad;
  EXPECT_EQ(Keys(pad.Button(kPadRight, true, true)), V{"right"});
  EXPECT_EQ(Keys(pad.Frame(true)), V{"right"}) << "a held D-pad walks on, frame after frame";
  EXPECT_EQ(Keys(pad.Axis(0, -0.9f, true)), V{"left"}) << "the newest held direction wins";
  // The stick reports small changes while it is held, so only a change of direction may count as a
  // press.
  EXPECT_EQ(Keys(pad.Axis(0, -0.95f, true)), V{}) << "the stick still pushed is no new press";
  EXPECT_EQ(Keys(pad.Button(kPadX, true, true)), V{"action 2"}) << "a move while walking";
  EXPECT_EQ(Keys(pad.Button(kPadX, false, true)), V{});
  EXPECT_EQ(Keys(pad.Frame(true)), V{"left"});
  // A stick seldom rests at exactly zero, so 0.1 must count as let go. The D-pad's right, pressed
  // before it, then takes over again.
  EXPECT_EQ(Keys(pad.Axis(0, 0.1f, true)), V{"right"}) << "back to the D-pad still held";
  EXPECT_EQ(Keys(pad.Button(kPadB, true, true)), V{"up"}) << "B guards in a fight";
  // Letting go of a direction sends the one that still holds, here B's guard, and not the "down"
  // that ends the last.
  EXPECT_EQ(Keys(pad.Button(kPadRight, false, true)), V{"up"});
  EXPECT_EQ(Keys(pad.Frame(true)), V{"up"}) << "the guard is held on";
  EXPECT_EQ(Keys(pad.Button(kPadB, false, true)), V{"down"}) << "letting go of the last stands still";
  EXPECT_EQ(Keys(pad.Frame(true)), V{});
  EXPECT_EQ(Keys(pad.Axis(1, -0.8f, true)), V{"up"}) << "the stick pushed up guards";
  EXPECT_EQ(Keys(pad.Frame(true)), V{"up"});
  EXPECT_EQ(Keys(pad.Axis(1, 0.0f, true)), V{"down"}) << "and back at the centre it stops guarding";
  EXPECT_EQ(Keys(pad.Button(kPadUp, true, true)), V{"up"});
  // Up is still pressed when the fight flag goes off, yet the frame sends neither "up" nor a
  // closing "down".
  EXPECT_EQ(Keys(pad.Frame(false)), V{}) << "a fight that ended leaves nothing held";
  EXPECT_EQ(Keys(pad.Button(kPadUp, false, false)), V{});
  // The same button gives "confirm" in menus, as the next test checks, so the fight flag decides
  // its meaning.
  EXPECT_EQ(Keys(pad.Button(kPadStart, true, true)), V{"cancel"}) << "Start pauses a fight";
}

// The pad has no key repeat, so one push is one step: the stick at 0.7 sends "down", and going on
// to 0.9 or back to 0 sends nothing.
TEST(PadInput, InMenusAPressIsOneStepHoweverLongItIsHeld) {
  using V = std::vector<std::string>;
  PadInput pad;
  EXPECT_EQ(Keys(pad.Button(kPadDown, true, false)), V{"down"});
  EXPECT_EQ(Keys(pad.Frame(false)), V{});
  EXPECT_EQ(Keys(pad.Button(kPadDown, false, false)), V{});
  EXPECT_EQ(Keys(pad.Axis(1, 0.7f, false)), V{"down"});
  EXPECT_EQ(Keys(pad.Axis(1, 0.9f, false)), V{});
  EXPECT_EQ(Keys(pad.Axis(1, 0.0f, false)), V{});
  EXPECT_EQ(Keys(pad.Button(kPadA, true, false)), V{"confirm"});
  // B backs out here, while in a fight the same button sends "up" to guard.
  EXPECT_EQ(Keys(pad.Button(kPadB, true, false)), V{"cancel"});
  EXPECT_EQ(Keys(pad.Button(kPadB, false, false)), V{});
  EXPECT_EQ(Keys(pad.Button(kPadStart, true, false)), V{"confirm"});
}

}  // namespace
}  // namespace brawlnova
