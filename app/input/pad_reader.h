#pragma once
#include <map>
#include <set>
#include <vector>

#include "platform/engine/input.h"

namespace brawlnova {

// A game pad's buttons by what they are, whatever numbers the pad library gives them.
enum class PadButton { Up, Down, Left, Right, A, B, Start, X, Y, LeftShoulder, RightShoulder, LeftStick, RightStick };

// Every pad plugged in read as one, for the window and the browser alike: a button is
// down while any pad holds it, the stick is the one pushed furthest, and a pad unplugged
// lets go of what it held. The D-pad and A move and confirm, B goes back, Start
// confirms, the other buttons play moves. Outside a fight a press is one step however
// long it is held. In a fight B guards and Start pauses, and a held walk or guard
// (D-pad, stick, B) goes on until it is let go, the newest winning, as held keys do.
class PadReader {
 public:
  std::vector<InputEvent> Button(int pad, PadButton button, bool down, bool inFight);
  // value: the left stick's axis from -1 (left, up) to 1 (right, down).
  std::vector<InputEvent> Stick(int pad, bool horizontal, float value, bool inFight);
  std::vector<InputEvent> Unplug(int pad, bool inFight);
  // Once a frame, before the game's input phase: the held walk or guard again.
  std::vector<InputEvent> Frame(bool inFight);

 private:
  // The pads as one: a button going down or up, the stick's direction changing.
  std::vector<InputEvent> Pressed(PadButton button, bool down, bool inFight);
  std::vector<InputEvent> Pushed(bool horizontal, bool inFight);
  std::vector<InputEvent> Hold(int source, MenuKey key);
  std::vector<InputEvent> Release(int source, bool inFight);
  bool AnyHolds(PadButton button) const;

  struct Held {
    int source;  // a button, or kStickX / kStickY
    MenuKey key;
  };
  static constexpr int kStickX = 100, kStickY = 101;
  std::map<int, std::set<PadButton>> buttons_;  // per pad, the buttons it holds
  std::map<int, float> stickX_, stickY_;         // per pad, its stick
  int directionX_ = 0, directionY_ = 0;          // the pads' stick as one: -1, 0 or 1
  std::vector<Held> held_;                       // oldest first
};

}  // namespace brawlnova
