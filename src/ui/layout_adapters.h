#pragma once
#include "platform/engine/node.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/widgets.h"

namespace brawlnova {

// A grid panel that sizes itself to its children once, when it starts: the
// panel grows along the grid's start axis to hold every child, the cells take
// the first child's size across and the panel's size along the other axis,
// capped by maxCellSizeX / maxCellSizeY (0 or less: no cap). The grid is
// enabled once the sizes are set. A screen resized afterwards (a terminal or a
// window) sizes the panel again for the new room.
class UIPanelStretch : public Component {
 public:
  int maxCellSizeX = 0;
  int maxCellSizeY = 0;

  void Start() override;
  void Update() override;
  // The sizing itself; false when a rectangle, the grid or the first child is missing.
  bool Stretch();

 private:
  Routine StretchWhenFilled();
  bool sized_ = false;
  float sizedForWidth_ = 0, sizedForHeight_ = 0;  // the screen the sizes were set for
};

// An element that makes room for the banner advert: while a banner shows, it
// moves up by `amount` (changePosition) or loses that much height. It shifts
// once, at its start, when the banner is shown or when it is shown again after
// missing the banner's event; Resize() applies the shift again after its
// animation has undone it.
class BannerAdjuster : public Component {
 public:
  int amount = 50;
  bool changePosition = true;
  RectTransform* myRect = nullptr;
  Animator* myAnim = nullptr;
  bool moved = false;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Resize();

 private:
  void Shift();
  void Apply();
  Routine ResizeAfterAnimation();
  bool started_ = false;
};

// A touch area that steers the on-screen joystick: the presses, releases and drags
// of its own rectangle go on, unchanged, to the joystick's handlers, found on the
// `joystick` node when the component starts.
class JoystickLayout : public Component, public PointerDownHandler, public PointerUpHandler, public DragHandler {
 public:
  Node* joystick = nullptr;

  void Start() override;
  void OnPointerDown(const PointerEventData& data) override;
  void OnPointerUp(const PointerEventData& data) override;
  void OnDrag(const PointerEventData& data) override;

 private:
  bool Reachable() const { return joystick && !joystick->destroying(); }
  PointerDownHandler* down_ = nullptr;
  PointerUpHandler* up_ = nullptr;
  DragHandler* drag_ = nullptr;
};

}  // namespace brawlnova
