#pragma once
#include <SDL.h>

#include <map>
#include <optional>
#include <vector>

#include "input/pad_reader.h"
#include "platform/engine/input.h"

namespace brawlnova {

// Turns SDL's keyboard, mouse, touch and game-pad events into the engine's input
// events. Every pad plugged in plays, read as one (see PadReader).
class WindowInput {
 public:
  // The events one SDL event stands for; empty for events the game does not use.
  std::vector<InputEvent> Translate(const SDL_Event& event, int windowWidth, int windowHeight, bool inFight);
  // Once a frame, after the events and before the game's input phase: a pad's held
  // walk or guard again.
  std::vector<InputEvent> Frame(bool inFight) { return reader_.Frame(inFight); }
  // Opens pads plugged in before the start.
  void OpenPads();
  void ClosePads();
  size_t padCount() const { return pads_.size(); }

 private:
  std::map<SDL_JoystickID, SDL_GameController*> pads_;
  PadReader reader_;
};

// The menu key a keyboard key stands for, as in the terminal.
std::optional<MenuKey> KeyFor(SDL_Keycode key);
// The fight's action button (1 to kActionButtons) of a key, 0 for none; as in the terminal.
int ActionButtonFor(SDL_Keycode key);

}  // namespace brawlnova
