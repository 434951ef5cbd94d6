/*
 * Turns pointer drags into a knob offset of length 0 to 1, and such an offset into a held
 * direction. A press starts the hold, drags move the knob while it lasts, and release or disabling
 * recentres it. JoystickDirection keeps no state of its own.
 */
#include "framework/stock/virtual_joystick.h"

#include <algorithm>
#include <cmath>

namespace brawlnova {

namespace {
float CanvasScale(const Node& node) {
  for (const Node* n = &node; n; n = n->parent()) {
    if (auto* canvas = n->GetComponent<Canvas>()) return canvas->scale > 0 ? canvas->scale : 1;
  }
  return 1;
}
}  // namespace

float VirtualJoystick::Radius() const {
  const RectTransform* base = ring ? ring : node().GetComponent<RectTransform>();
  return base ? std::min(base->rect.width, base->rect.height) / 2 : 0;
}

void VirtualJoystick::OnPointerDown(const PointerEventData&) {
  held_ = true;
  offset_ = Vec2{};
}

void VirtualJoystick::OnDrag(const PointerEventData& data) {
  const float radius = Radius();
  // A joystick without area has radius 0, which would be a divisor below.
  if (!held_ || radius <= 0) return;
  // Pointer positions are screen pixels; the knob moves in canvas units.
  const float scale = CanvasScale(node());
  // With scale 2 and radius 50, a drag of 60 pixels gives 60 / 2 / 50 = 0.6.
  Vec2 moved{(data.position.x - data.pressPosition.x) / scale / radius,
             (data.position.y - data.pressPosition.y) / scale / radius};
  const float length = std::hypot(moved.x, moved.y);
  if (length > 1) moved = Vec2{moved.x / length, moved.y / length};
  offset_ = moved;
  if (knob) knob->anchoredPosition = Vec2{moved.x * radius, moved.y * radius};
}

void VirtualJoystick::OnPointerUp(const PointerEventData&) { Recentre(); }

void VirtualJoystick::OnDisable() { Recentre(); }

void VirtualJoystick::Recentre() {
  held_ = false;
  offset_ = Vec2{};
  if (knob) knob->anchoredPosition = Vec2{};
}

int JoystickDirection(Vec2 offset, float deadZone, int facing) {
  if (std::hypot(offset.x, offset.y) <= deadZone) return 0;
  // Up is negative y and must be strictly steeper than the diagonal, so (0.5, -0.5) still walks.
  if (-offset.y > std::abs(offset.x)) return 3;
  if (offset.y >= std::abs(offset.x)) return 0;
  // Facing left (-1) with the knob to the right compares true with false, hence 2, back.
  const bool towardsOpponent = (offset.x > 0) == (facing >= 0);
  return towardsOpponent ? 1 : 2;
}

}  // namespace brawlnova
