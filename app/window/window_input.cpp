/*
 * Translates SDL events into the engine's input events. Keyboard keys go through two lookup
 * tables, mouse and touch become pointer events, and game-pad buttons and sticks are passed to the
 * shared PadReader, whose events are returned. The open pads are kept in a map by SDL's instance
 * id, the number that removal, button and axis events carry. Pads are opened through OpenPads or a
 * device-added event, and closed on removal or through ClosePads, which must run before SDL shuts
 * down.
 */
#include "window/window_input.h"

namespace brawlnova {

namespace {

// Buttons outside this table, such as Back and Guide, give no value, and Translate then drops the
// event.
std::optional<PadButton> PadButtonFor(SDL_GameControllerButton button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::Right;
    case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
    case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return PadButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return PadButton::RightStick;
    default: return std::nullopt;
  }
}

}  // namespace

// Shares no key with ActionButtonFor, so the order in which Translate asks the two does not change
// the result. A key added to both would act only as a menu key.
std::optional<MenuKey> KeyFor(SDL_Keycode key) {
  switch (key) {
    case SDLK_UP:
    case SDLK_w: return MenuKey::Up;
    case SDLK_DOWN:
    case SDLK_s: return MenuKey::Down;
    case SDLK_LEFT:
    case SDLK_a: return MenuKey::Left;
    case SDLK_RIGHT:
    case SDLK_d: return MenuKey::Right;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_SPACE: return MenuKey::Confirm;
    case SDLK_ESCAPE:
    case SDLK_BACKSPACE: return MenuKey::Cancel;
    default: return std::nullopt;
  }
}

// The numbers do not follow the rows: the top row gives 1, 2, 4 and 7, the home row 3, 5 and 6.
// Zero must stay the "no button" value, because Translate tests the result as a condition.
int ActionButtonFor(SDL_Keycode key) {
  // The terminal's layout: U I O P jab, cross, header and the second special on the
  // top row; J K L kick, slide tackle and the first special on the home row.
  switch (key) {
    case SDLK_u: return 1;
    case SDLK_i: return 2;
    case SDLK_j: return 3;
    case SDLK_o: return 4;
    case SDLK_k: return 5;
    case SDLK_l: return 6;
    case SDLK_p: return 7;
    case SDLK_t: return 8;  // no move: training's dummy setting
    default: return 0;
  }
}

void WindowInput::OpenPads() {
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    if (SDL_GameController* pad = SDL_GameControllerOpen(i)) {
      // The loop index is only a position in SDL's current device list and can shift as pads come
      // and go, so the pad is stored under its instance id.
      pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
    }
  }
}

void WindowInput::ClosePads() {
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
  pads_.clear();
}

// The width and height scale touches only; mouse positions come back in the units SDL gave, and
// the caller converts them. An event without a meaning here yields an empty list.
std::vector<InputEvent> WindowInput::Translate(const SDL_Event& event, int windowWidth, int windowHeight, bool inFight) {
  switch (event.type) {
    case SDL_KEYDOWN:
      // Key releases are not translated, and the repeat field is not looked at, so a held key that
      // SDL repeats yields further presses.
      if (auto key = KeyFor(event.key.keysym.sym)) return {InputEvent::KeyPress(*key)};
      if (const int button = ActionButtonFor(event.key.keysym.sym)) return {InputEvent::ActionPress(button)};
      return {};
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Touches arrive as finger events; their copies as mouse events are dropped.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return {};
      return {InputEvent::Pointer(event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::PointerDown : InputEvent::Kind::PointerUp,
                      static_cast<float>(event.button.x), static_cast<float>(event.button.y))};
    case SDL_MOUSEMOTION:
      // Moving with the left button held drags; touches come as finger motion.
      if (event.motion.which == SDL_TOUCH_MOUSEID || !(event.motion.state & SDL_BUTTON_LMASK)) return {};
      return {InputEvent::Pointer(InputEvent::Kind::Drag, static_cast<float>(event.motion.x), static_cast<float>(event.motion.y))};
    case SDL_FINGERMOTION:
      // SDL gives finger positions as fractions of the window: 0.5 across a width of 1280 becomes
      // 640.
      return {InputEvent::Pointer(InputEvent::Kind::Drag, event.tfinger.x * static_cast<float>(windowWidth),
                      event.tfinger.y * static_cast<float>(windowHeight))};
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
      return {InputEvent::Pointer(event.type == SDL_FINGERDOWN ? InputEvent::Kind::PointerDown : InputEvent::Kind::PointerUp,
                      event.tfinger.x * static_cast<float>(windowWidth), event.tfinger.y * static_cast<float>(windowHeight))};
    case SDL_CONTROLLERDEVICEADDED: {
      // In this event `which` is a device index, while in the removal, button and axis events
      // below it is an instance id. That is why the id is asked from the opened pad before storing
      // it.
      if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which)) {
        pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
      }
      return {};
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto it = pads_.find(event.cdevice.which);
      if (it != pads_.end()) {
        SDL_GameControllerClose(it->second);
        pads_.erase(it);
      }
      // The reader is told even if the pad was not in the map, and whatever events it answers with
      // go to the game like other input.
      return reader_.Unplug(event.cdevice.which, inFight);
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const std::optional<PadButton> button = PadButtonFor(static_cast<SDL_GameControllerButton>(event.cbutton.button));
      if (!button) return {};
      return reader_.Button(event.cbutton.which, *button, event.type == SDL_CONTROLLERBUTTONDOWN, inFight);
    }
    case SDL_CONTROLLERAXISMOTION: {
      const bool horizontal = event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX;
      // Only the left stick is read; the right stick and the triggers, which SDL also reports as
      // axes, are dropped.
      if (!horizontal && event.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY) return {};
      // Scales the 16-bit value to about -1 to 1: 16384 becomes roughly 0.5. The lowest value,
      // -32768, lands a hair below -1.
      return reader_.Stick(event.caxis.which, horizontal, static_cast<float>(event.caxis.value) / 32767.0f, inFight);
    }
    default: return {};
  }
}

}  // namespace brawlnova
