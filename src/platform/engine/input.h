#pragma once
#include <array>
#include <vector>

namespace brawlnova {

// Menu keys, the same for keyboard and pad: the four directions, confirm, cancel.
enum class MenuKey { Up, Down, Left, Right, Confirm, Cancel, Count };

// One input event from a front end. Pointer positions are in screen pixels.
struct InputEvent {
  enum class Kind { Key, PointerDown, PointerUp, Resize };
  Kind kind = Kind::Key;
  MenuKey key = MenuKey::Confirm;
  int player = 1;
  float x = 0, y = 0;
};

// The presses of the current frame, kept until the next frame's input phase.
// Readers take a press so that a frame with several simulation steps acts on it once.
class MenuInput {
 public:
  void BeginFrame() {
    pressed_.fill(false);
    tapped_ = false;
  }
  void Press(MenuKey key) { pressed_[static_cast<int>(key)] = true; }
  bool Pressed(MenuKey key) const { return pressed_[static_cast<int>(key)]; }
  bool Take(MenuKey key) {
    bool was = pressed_[static_cast<int>(key)];
    pressed_[static_cast<int>(key)] = false;
    return was;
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
  std::array<bool, static_cast<int>(MenuKey::Count)> pressed_{};
  bool tapped_ = false;
  float tapX_ = 0, tapY_ = 0;
};

}  // namespace brawlnova
