#pragma once
#include "platform/engine/node.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/widgets.h"

namespace brawlnova {

// The fight's on-screen joystick: a base ring and a knob. A drag moves the knob
// from the centre by the drag's distance from its press, as far as the ring's
// radius; the release puts it back. The HUD reads the knob to walk and guard.
class VirtualJoystick : public Component, public PointerDownHandler, public PointerUpHandler, public DragHandler {
 public:
  RectTransform* ring = nullptr;  // half its smaller side is the knob's reach
  RectTransform* knob = nullptr;
  float deadZone = 0.3f;  // a knob nearer the centre than this share of the reach counts as centred

  void OnPointerDown(const PointerEventData& data) override;
  void OnDrag(const PointerEventData& data) override;
  void OnPointerUp(const PointerEventData& data) override;
  void OnDisable() override;

  // The knob's offset from the centre as a share of the reach (length at most 1),
  // y growing downwards.
  Vec2 offset() const { return offset_; }
  bool held() const { return held_; }
  // The reach in canvas units.
  float Radius() const;

 private:
  void Recentre();
  Vec2 offset_;
  bool held_ = false;
};

// The held direction a knob offset asks for (FightDirection: 0 none, 1 forward,
// 2 back, 3 guard): nothing inside the dead zone; up guards; sideways walks towards
// the opponent (forward) or away from it (back), from the side the fighter faces
// (+1 right, -1 left); down stands still.
int JoystickDirection(Vec2 offset, float deadZone, int facing);

}  // namespace brawlnova
