#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "input/pad_reader.h"
#include "platform/engine/input.h"

namespace brawlnova {

// The menu key a browser key ("ArrowUp", "KeyW", "Enter"...; KeyboardEvent.code) stands for.
std::optional<MenuKey> MenuKeyForCode(const std::string& code);
// The fight's action button of a browser key, 0 for none; the same keys as the window's.
int ActionButtonForCode(const std::string& code);

// The browser reports key releases: in a fight a held walk or guard key goes on
// walking or guarding until it is let go (the newest held key wins), and letting go
// of the last one stands still. Outside a fight a key is one press, repeats included.
class HeldKeys {
 public:
  std::vector<InputEvent> Down(const std::string& code, bool repeat, bool inFight);
  std::vector<InputEvent> Up(const std::string& code, bool inFight);
  // Once a frame, before the game's input phase: the held direction again.
  std::vector<InputEvent> Frame(bool inFight);
  // The page lost the keyboard (hidden, blurred): nothing is held any more.
  std::vector<InputEvent> ReleaseAll(bool inFight);

 private:
  std::vector<MenuKey> held_;  // walk and guard keys held, oldest first
};

// Several fingers at once over the game's single pointer: the first finger down
// is the pointer (a joystick drag, a scroll); a finger that comes down while it
// is held taps what is under it and the first finger's press is given back at
// once, so the joystick stays held while the other thumb presses the move buttons.
class TouchRouter {
 public:
  // Whether a press at a point lands on a control (which acts on the press and holds nothing).
  std::function<bool(float x, float y)> onControl;

  std::vector<InputEvent> Down(int id, float x, float y);
  std::vector<InputEvent> Move(int id, float x, float y);
  std::vector<InputEvent> Up(int id, float x, float y);
  void Cancel(int id, float x, float y, std::vector<InputEvent>& out);
  int primary() const { return primary_; }

 private:
  struct Finger {
    float downX, downY, x, y;
    bool holds = false;  // it holds what it pressed (a drag), so a tap must give it back
  };
  int primary_ = -1;
  Finger first_{};
  std::map<int, Finger> others_;
};

// The browser's standard game pads (Gamepad API button and axis numbers), which the
// page has already read as one, turned into the game's input as the window's are.
class PadInput {
 public:
  std::vector<InputEvent> Button(int button, bool down, bool inFight);
  std::vector<InputEvent> Axis(int axis, float value, bool inFight);
  // Once a frame, before the game's input phase: the held walk or guard again.
  std::vector<InputEvent> Frame(bool inFight) { return reader_.Frame(inFight); }

 private:
  PadReader reader_;
};

}  // namespace brawlnova
