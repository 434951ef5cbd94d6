#pragma once
#include <SDL.h>

#include <map>
#include <optional>
#include <vector>

#include "platform/engine/input.h"

namespace brawlnova {

// Turns SDL's keyboard, mouse, touch and game-pad events into the engine's input
// events. In a fight the pad's B guards and Start pauses; in menus B goes back.
class WindowInput {
 public:
  // The events one SDL event stands for; empty for events the game does not use.
  std::vector<InputEvent> Translate(const SDL_Event& event, int windowWidth, int windowHeight, bool inFight);
  // Opens pads plugged in before the start.
  void OpenPads();
  void ClosePads();
  size_t padCount() const { return pads_.size(); }

 private:
  std::map<SDL_JoystickID, SDL_GameController*> pads_;
  // The stick's last direction per axis pair: a new direction is a press.
  std::map<SDL_JoystickID, int> stickX_, stickY_;
};

// The menu key a keyboard key stands for, as in the terminal.
std::optional<MenuKey> KeyFor(SDL_Keycode key);
// The fight's action button (1 to kActionButtons) of a key, 0 for none; as in the terminal.
int ActionButtonFor(SDL_Keycode key);

}  // namespace brawlnova
