#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/input.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/widgets.h"

namespace brawlnova {

class Engine;

// Selection and pointer handling of the UI: which control is highlighted, where a
// tap lands, and the geometry of moving the highlight between controls.
class EventSystem {
 public:
  explicit EventSystem(Engine& engine);
  ~EventSystem();
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  Selectable* selected() const { return selected_; }
  // Highlights a control; the one highlighted before is remembered, to come back to
  // when the new one's panel closes.
  void SetSelected(Selectable* control) {
    if (selected_ && selected_ != control) Remember(selected_);
    selected_ = control;
  }
  // The highlighted control was hidden (a panel opened in its place): nothing is
  // highlighted, and the control is remembered to come back to when it shows again.
  void Forget(Selectable* control) {
    if (selected_ != control) return;
    selected_ = nullptr;
    Remember(control);
  }
  // Remembers a control that lost the highlight to a panel, the latest first.
  void Remember(Selectable* control);
  // A destroyed control is neither highlighted nor remembered.
  void Drop(Selectable* control);
  // The latest remembered control under the root that can be highlighted again (its
  // panel closed), taken off the list; null when there is none.
  Selectable* TakeRemembered(const Node& root);

  // A control to highlight once it shows, named by its path of node names under a
  // root: the screen it was used on has been rebuilt since. The player's first key
  // (taken by the navigation) or tap ends the wait.
  void AwaitControl(const Node& root, std::string path);
  // Ends the wait for the root when the awaited control can be settled now: it is
  // highlighted when shown; when covered by a panel it comes back as the panel
  // closes; when turned off its nearest shown neighbour is highlighted; when gone
  // the highlight stays. A wait for another root ends.
  void ResumeAwaited(const Node& root);
  void DropAwaited() { awaited_ = {}; }
  // The path of node names from just below the root to the control.
  static std::string PathUnder(const Node& root, const Selectable& control);

  // While this says so (a screen is fading out), input waits and reaches the screen
  // that comes next, in the order it came.
  std::function<bool()> holdInput;

  // Input phase: keys become presses of the frame; a pointer press taps the topmost
  // selectable control under it (highlighting it, then submitting it), or else goes
  // to the topmost pointer handler under it, which then gets the drags and the release.
  void HandleInput(const std::vector<InputEvent>& events);

  // The topmost selectable control under a point in screen pixels, or null.
  Selectable* HitTest(float screenX, float screenY) const;
  // What a press at a point reaches: a control, or else a component with a pointer
  // handler, from the topmost canvas that has either there; both null for none.
  struct PointerHit {
    Selectable* control = nullptr;
    Component* target = nullptr;
  };
  PointerHit HitAt(float screenX, float screenY) const;
  // The component holding the pointer since its press, or null.
  Component* pressed() const { return pressed_; }

  // Selectable controls under a node that the player can see: active ones, not
  // hidden under an opaque picture drawn after them (a panel opened on top).
  static std::vector<Selectable*> SelectablesUnder(const Node& root);
  // Whether the control can be highlighted now: selectable and not covered.
  static bool IsShown(const Selectable& control);
  // The topmost control; on equal height the leftmost. Null when there is none.
  static Selectable* FindFirst(const Node& root);
  // The nearest control from `from` in a direction (dx, dy with y down): among the
  // controls whose centre lies ahead, those in the same row (for left and right) or
  // column (for up and down) first, then the nearest centre. Null when nothing lies
  // that way.
  // The shown control under the root whose centre is nearest the given control's; null for none.
  static Selectable* FindNearest(const Node& root, const Selectable& from);
  static Selectable* FindInDirection(const Node& root, const Selectable& from, float dx, float dy);

  // Computes every canvas's layout for the current screen size.
  void Layout();

  Engine& engine() const { return engine_; }

  // While this node is active, input reaches only the controls under it: a tap
  // hits them alone, confirm and cancel press its first control, other keys and
  // taps elsewhere are swallowed (a full-screen advert over the game).
  Node* modal = nullptr;

 private:
  bool HandleModalInput(const InputEvent& event);
  void PointerDown(Component& target, const InputEvent& event);
  void PointerMoved(const InputEvent& event, bool released);
  bool IsLivePointerTarget(const Component* target) const;
  Engine& engine_;
  Selectable* selected_ = nullptr;
  std::vector<Selectable*> remembered_;  // the latest last
  std::vector<InputEvent> held_;
  struct Awaited {
    const Node* root = nullptr;  // compared only, never followed: the root may be gone
    std::string path;
  } awaited_;
  Component* pressed_ = nullptr;
  PointerEventData pointer_;
};

// The canvases under a node in drawing order (sorting order, then tree order).
std::vector<Canvas*> CanvasesInDrawOrder(const Node& root);
// Lays out one canvas tree for a screen size in pixels.
void LayoutCanvas(Canvas& canvas, float screenWidth, float screenHeight);

}  // namespace brawlnova
