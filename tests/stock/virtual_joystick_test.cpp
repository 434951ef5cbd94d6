/*
 * Tests the on-screen stick at three levels: the function that turns an offset into a direction,
 * the component that turns pointer events into an offset and moves the knob, and a running fight
 * where drags steer a fighter. Offsets are fractions of the ring's reach, from -1 to 1 on each
 * axis, with y growing downwards, so a negative y means up.
 */
#include <gtest/gtest.h>

#include "framework/fight/fight.h"
#include "framework/stock/battle_gui.h"
#include "framework/stock/virtual_joystick.h"
#include "platform/engine/engine.h"
#include "platform/ui/event_system.h"
#include "support/game_harness.h"

namespace brawlnova::testing {
namespace {

TEST(JoystickDirection, TheDeadZoneThenUpGuardsAndSidewaysWalksFromTheSideFaced) {
  struct Case {
    const char* what;
    Vec2 offset;
    int facing;
    int direction;  // 0 none, 1 forward, 2 back, 3 guard
  };
  // Distance from the centre decides first: {0.2, -0.2} is about 0.28 long and stays inside the
  // 0.3 dead zone, while 0.31 is past it. Then the larger axis wins, so {-0.3, -0.6} guards and
  // {0.6, -0.3} walks. Facing is 1 for right and -1 for left, which swaps forward and back. Down
  // gives nothing.
  const Case cases[] = {
      {"centred", {0, 0}, 1, 0},
      {"inside the dead zone", {0.29f, 0}, 1, 0},
      {"diagonal inside the dead zone", {0.2f, -0.2f}, 1, 0},
      {"just past it", {0.31f, 0}, 1, 1},
      {"right, facing right", {0.6f, 0.1f}, 1, 1},
      {"left, facing right", {-0.6f, 0}, 1, 2},
      {"right, facing left", {0.6f, 0}, -1, 2},
      {"left, facing left", {-1, 0}, -1, 1},
      {"up", {0, -0.5f}, 1, 3},
      {"mostly up", {-0.3f, -0.6f}, -1, 3},
      {"mostly sideways", {0.6f, -0.3f}, 1, 1},
      {"down", {0.2f, 0.8f}, 1, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JoystickDirection(c.offset, 0.3f, c.facing), c.direction) << c.what;
  }
}

TEST(VirtualJoystick, TheKnobFollowsTheDragWithinTheRingAndTheReleaseRecentresIt) {
  Engine engine;
  EventSystem events(engine);
  engine.screenWidth = 640;  // half the reference: a pixel is two canvas units
  engine.screenHeight = 360;
  Node* canvas = engine.sceneRoot().AddChild("Canvas");
  canvas->AddComponent<RectTransform>();
  canvas->AddComponent<Canvas>();
  Node* node = canvas->AddChild("Joystick");
  auto* ring = node->AddComponent<RectTransform>();
  // With both anchors on one point, sizeDelta is the ring's full size, so the reach comes from 88
  // / 2.
  ring->anchorMin = ring->anchorMax = {0.5f, 0.5f};
  ring->sizeDelta = {88, 120};  // the reach is half the smaller side: 44
  auto* knob = node->AddChild("Knob")->AddComponent<RectTransform>();
  knob->anchorMin = knob->anchorMax = {0.5f, 0.5f};
  auto* joystick = node->AddComponent<VirtualJoystick>();
  joystick->ring = ring;
  joystick->knob = knob;
  events.Layout();
  ASSERT_FLOAT_EQ(joystick->Radius(), 44);

  // An event holds the press position, the current position and the movement since the last event,
  // all in screen pixels.
  joystick->OnDrag({{100, 100}, {111, 100}, {11, 0}});
  EXPECT_EQ(joystick->offset(), (Vec2{0, 0})) << "no drag without a press";
  joystick->OnPointerDown({{100, 100}, {100, 100}, {}});
  EXPECT_TRUE(joystick->held());
  joystick->OnDrag({{100, 100}, {111, 100}, {11, 0}});
  EXPECT_FLOAT_EQ(joystick->offset().x, 0.5f) << "11 pixels are 22 units, half the reach";
  EXPECT_FLOAT_EQ(knob->anchoredPosition.x, 22);
  // 100 pixels up are 200 units, far beyond the reach of 44, so the offset stops at -1 and the
  // knob at -44.
  joystick->OnDrag({{100, 100}, {100, 0}, {-11, -100}});
  EXPECT_FLOAT_EQ(joystick->offset().y, -1) << "held at the ring";
  EXPECT_FLOAT_EQ(knob->anchoredPosition.y, -44);
  joystick->OnPointerUp({{100, 100}, {100, 0}, {}});
  EXPECT_FALSE(joystick->held());
  EXPECT_EQ(joystick->offset(), (Vec2{0, 0}));
  EXPECT_EQ(knob->anchoredPosition, (Vec2{0, 0}));

  joystick->OnPointerDown({{100, 100}, {100, 100}, {}});
  joystick->OnDrag({{100, 100}, {130, 100}, {30, 0}});
  // The node is switched off in mid-drag, with no release event, so the knob has to return because
  // of the deactivation alone.
  node->SetActive(false);
  EXPECT_EQ(knob->anchoredPosition, (Vec2{0, 0})) << "a hidden joystick lets go";
}

// A fight between two standing fighters, steered by dragging on the fight's touch area.
class JoystickFightTest : public ::testing::Test {
 protected:
  // Sets up the fighters, the stage and the control flags before the fight starts. Computer
  // control is off for both sides, so movement seen in the tests comes from their own input.
  JoystickFightTest() {
    h.Frame();
    FightHub::SetCPU(1, false);
    FightHub::SetCPU(2, false);
    FightHub::config().player1Character = FightHub::config().characters[0].get();
    FightHub::config().player2Character = FightHub::config().characters[1].get();
    FightHub::SetStage(&FightHub::config().stages[0]);
    FightHub::StartGame(0);
    h.RunFor(1.2);  // past the round's intro
  }
  // A copy: the fight hands out its state by value.
  FighterState P1() { return gui().fight()->State().fighters[0]; }
  BattleGUI& gui() { return *CurrentBattleGUI(); }
  GameHarness h;
};

TEST_F(JoystickFightTest, ADragOnTheTouchAreaWalksThenGuardsAndTheReleaseStops) {
  ASSERT_NE(gui().joystick, nullptr) << "the fight's template places the joystick";
  // Facing right makes a drag to the right count as forward, which the walking checks depend on.
  ASSERT_EQ(P1().facing, 1);
  // Pressed over the arena, away from every button.
  const auto [x, y] = h.ScreenCentre("BattleGUI/Arena");
  const float start = P1().x;
  using K = InputEvent::Kind;
  h.Pointer(K::PointerDown, x, y);
  h.RunFor(0.2);
  EXPECT_EQ(P1().action, FighterAction::Idle) << "a press alone does not walk";
  // Drag positions are measured from the press, so the two moves end 30 pixels to its right, not
  // 45.
  h.Pointer(K::Drag, x + 15, y);
  h.Pointer(K::Drag, x + 30, y);
  h.RunFor(0.3);
  EXPECT_EQ(P1().action, FighterAction::Walking);
  EXPECT_GT(P1().x, start) << "towards the opponent";
  EXPECT_GT(gui().joystick->knob->anchoredPosition.x, 0) << "the knob shows the drag";

  // A key's burst takes over for its length, then the held drag walks on.
  InputEvent up;
  // The key is pushed while the pointer is still down, so both inputs compete for the same
  // fighter. Guarding shows the key winning at 0.2 s; by 0.7 s its burst is over.
  up.key = MenuKey::Up;
  h.engine().PushInput(up);
  h.RunFor(0.2);
  EXPECT_EQ(P1().action, FighterAction::Guarding);
  h.RunFor(0.5);
  EXPECT_EQ(P1().action, FighterAction::Walking) << "the stick is still held forward";

  // Relative to the press this is 5 right and 40 up, so the vertical part is larger and the walk
  // turns into a guard.
  h.Pointer(K::Drag, x + 5, y - 40);
  h.RunFor(0.2);
  EXPECT_EQ(P1().action, FighterAction::Guarding) << "up guards";

  h.Pointer(K::PointerUp, x + 5, y - 40);
  h.RunFor(0.2);
  EXPECT_EQ(P1().action, FighterAction::Idle);
  EXPECT_EQ(gui().joystick->knob->anchoredPosition, (Vec2{0, 0}));
  // Taken once the fighter is idle, so any later change would mean that the stick still steers
  // after its release.
  const float stopped = P1().x;
  h.RunFor(0.5);
  EXPECT_FLOAT_EQ(P1().x, stopped);
}

}  // namespace
}  // namespace brawlnova::testing
