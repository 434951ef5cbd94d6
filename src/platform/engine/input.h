#pragma once
#include <algorithm>
#include <optional>
#include <vector>

namespace brawlnova {

// Menu keys, the same for keyboard and pad: the four directions, confirm, cancel.
enum class MenuKey { Up, Down, Left, Right, Confirm, Cancel, Count };

// The action buttons of a keyboard or pad, 1 to kActionButtons; a fight binds its moves to them.
constexpr int kActionButtons = 8;

// One input event from a front end. Pointer positions are in screen pixels; a drag is
// the primary pointer moving while it is down.
struct InputEvent {
  enum class Kind { Key, PointerDown, PointerUp, Drag, Resize, Action };
  Kind kind = Kind::Key;
  MenuKey key = MenuKey::Confirm;
  int action = 0;  // Kind::Action: the button, 1 to kActionButtons
  int player = 1;
  float x = 0, y = 0;

  static InputEvent KeyPress(MenuKey key) { return InputEvent{.kind = Kind::Key, .key = key}; }
  static InputEvent ActionPress(int button) { return InputEvent{.kind = Kind::Action, .action = button}; }
  static InputEvent Pointer(Kind kind, float x, float y) { return InputEvent{.kind = kind, .x = x, .y = y}; }
};

// The presses of the current frame, in the order they came, kept until the next
// frame's input phase. Readers take presses so that a frame with several
// simulation steps acts on each press once.
class MenuInput {
 public:
  // A new frame's input phase. Presses no simulation step could read (a frame too
  // short for one) are kept for the next frame instead of being lost.
  void BeginFrame(bool keepUnread = false) {
    if (keepUnread) return;
    presses_.clear();
    actions_.clear();
    tapped_ = false;
  }
  void Press(MenuKey key) { presses_.push_back(key); }
  bool Pressed(MenuKey key) const { return std::find(presses_.begin(), presses_.end(), key) != presses_.end(); }
  // Takes the first press of that key.
  bool Take(MenuKey key) {
    auto it = std::find(presses_.begin(), presses_.end(), key);
    if (it == presses_.end()) return false;
    presses_.erase(it);
    return true;
  }
  // Takes the earliest press of any key.
  std::optional<MenuKey> TakeNext() {
    if (presses_.empty()) return std::nullopt;
    MenuKey key = presses_.front();
    presses_.erase(presses_.begin());
    return key;
  }
  // Action buttons, kept and taken like the menu keys.
  void PressAction(int button) {
    if (button >= 1 && button <= kActionButtons) actions_.push_back(button);
  }
  bool TakeAction(int button) {
    auto it = std::find(actions_.begin(), actions_.end(), button);
    if (it == actions_.end()) return false;
    actions_.erase(it);
    return true;
  }
  void Tap(float x, float y) {
    tapped_ = true;
    tapX_ = x;
    tapY_ = y;
  }
  // Whether the primary pointer went down this frame, and where (screen pixels).
  bool tapped() const { return tapped_; }
  float tapX() const { return tapX_; }
  float tapY() const { return tapY_; }

 private:
  std::vector<MenuKey> presses_;
  std::vector<int> actions_;
  bool tapped_ = false;
  float tapX_ = 0, tapY_ = 0;
};

}  // namespace brawlnova
