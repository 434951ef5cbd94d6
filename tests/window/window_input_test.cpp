// Game pads in the window: SDL's controller events turned into the game's input.
#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "window/window_input.h"

namespace brawlnova {
namespace {

// What the game is given, as short words: "right", "down", "action 2".
std::vector<std::string> Words(const std::vector<InputEvent>& events) {
  // The key's enum value is the index, so this order must match MenuKey's, or cases fail with the
  // wrong word. An event that isn't an Action is read through its key, so pointer events have no
  // word here.
  static const char* const names[] = {"up", "down", "left", "right", "confirm", "cancel"};
  std::vector<std::string> out;
  for (const InputEvent& e : events) {
    out.push_back(e.kind == InputEvent::Kind::Action ? "action " + std::to_string(e.action)
                                                     : names[static_cast<int>(e.key)]);
  }
  return out;
}

// One step of a case: an SDL event (or a frame, with none), in a fight or a menu, and
// what the game must be given for it.
struct Step {
  std::optional<SDL_Event> event;  // none: the frame's call before the game's input phase
  bool inFight;
  // In order; an empty list means the game must be given nothing.
  std::vector<std::string> expected;
};

// The rest of the event stays zero, cbutton.state included, so a press and a release differ only
// in the type.
SDL_Event Button(SDL_JoystickID pad, SDL_GameControllerButton button, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.which = pad;
  e.cbutton.button = static_cast<Uint8>(button);
  return e;
}
// An axis runs from -32768 to 32767 with right and down positive, so -30000 on the Y axis is a
// stick pushed up.
SDL_Event Stick(SDL_JoystickID pad, SDL_GameControllerAxis axis, Sint16 value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.which = pad;
  e.caxis.axis = static_cast<Uint8>(axis);
  e.caxis.value = value;
  return e;
}
// For a removed device SDL gives the same instance id that button and axis events carry, so what
// the pad held can be matched to it.
SDL_Event Unplug(SDL_JoystickID pad) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERDEVICEREMOVED;
  e.cdevice.which = pad;
  return e;
}

constexpr bool kFight = true, kMenu = false;
constexpr auto kRight = SDL_CONTROLLER_BUTTON_DPAD_RIGHT, kLeft = SDL_CONTROLLER_BUTTON_DPAD_LEFT,
               kDown = SDL_CONTROLLER_BUTTON_DPAD_DOWN, kB = SDL_CONTROLLER_BUTTON_B,
               kStart = SDL_CONTROLLER_BUTTON_START, kX = SDL_CONTROLLER_BUTTON_X, kA = SDL_CONTROLLER_BUTTON_A;
constexpr auto kX0 = SDL_CONTROLLER_AXIS_LEFTX, kY0 = SDL_CONTROLLER_AXIS_LEFTY;
// An empty event sends the loop to Frame instead of Translate.
const std::optional<SDL_Event> kFrame;

struct PadCase {
  const char* name;
  // Played in order on one WindowInput, so the expected words depend on what earlier steps left
  // held.
  std::vector<Step> steps;
};

TEST(WindowPads, HeldInAFightLastsUntilLetGoAndInMenusIsOneStep) {
  using W = std::vector<std::string>;
  // In a fight the newest held direction wins and each frame repeats it; letting go of the last
  // one gives a single down. With left held, pressing B gives up, and releasing B gives left
  // again. A stick going from 30000 to 31000 is still the same hold and adds nothing. When two
  // pads hold right, the first release gives nothing, because the other pad still holds it.
  // Meanings depend on the mode: Start is cancel in a fight but confirm in a menu.
  const PadCase cases[] = {
      {"a held D-pad walks frame after frame until let go",
       {{Button(1, kRight, true), kFight, W{"right"}},
        {kFrame, kFight, W{"right"}},
        {kFrame, kFight, W{"right"}},
        {Button(1, kX, true), kFight, W{"action 2"}},
        {Button(1, kX, false), kFight, W{}},
        {kFrame, kFight, W{"right"}},
        {Button(1, kRight, false), kFight, W{"down"}},
        {kFrame, kFight, W{}}}},
      {"a held B guards until let go, and Start pauses",
       {{Button(1, kB, true), kFight, W{"up"}},
        {kFrame, kFight, W{"up"}},
        {Button(1, kB, false), kFight, W{"down"}},
        {kFrame, kFight, W{}},
        {Button(1, kStart, true), kFight, W{"cancel"}}}},
      {"a held stick walks and guards until back at the centre",
       {{Stick(1, kX0, 30000), kFight, W{"right"}},
        {Stick(1, kX0, 31000), kFight, W{}},
        {kFrame, kFight, W{"right"}},
        {Stick(1, kX0, 2000), kFight, W{"down"}},
        {kFrame, kFight, W{}},
        {Stick(1, kY0, -30000), kFight, W{"up"}},
        {kFrame, kFight, W{"up"}},
        {Stick(1, kY0, 0), kFight, W{"down"}}}},
      {"letting go of the newest goes back to the one still held",
       {{Button(1, kLeft, true), kFight, W{"left"}},
        {Button(1, kB, true), kFight, W{"up"}},
        {kFrame, kFight, W{"up"}},
        {Button(1, kB, false), kFight, W{"left"}},
        {kFrame, kFight, W{"left"}}}},
      {"in a menu a held press is one step",
       {{Button(1, kDown, true), kMenu, W{"down"}},
        {kFrame, kMenu, W{}},
        {kFrame, kMenu, W{}},
        {Button(1, kDown, false), kMenu, W{}},
        {Stick(1, kY0, 25000), kMenu, W{"down"}},
        {Stick(1, kY0, 32000), kMenu, W{}},
        {kFrame, kMenu, W{}},
        {Stick(1, kY0, 0), kMenu, W{}},
        {Button(1, kB, true), kMenu, W{"cancel"}},
        {Button(1, kB, false), kMenu, W{}},
        {Button(1, kStart, true), kMenu, W{"confirm"}}}},
      {"a fight that ends leaves nothing held for the menus",
       {{Button(1, kRight, true), kFight, W{"right"}},
        {kFrame, kMenu, W{}},
        {Button(1, kRight, false), kMenu, W{}},
        {kFrame, kMenu, W{}}}},
      {"a pad unplugged while held lets go of all it held",
       {{Button(1, kRight, true), kFight, W{"right"}},
        {Button(1, kB, true), kFight, W{"up"}},
        {Stick(1, kX0, -30000), kFight, W{"left"}},
        {Unplug(1), kFight, W{"down"}},
        {kFrame, kFight, W{}}}},
      {"two pads play as one",
       {{Button(2, kA, true), kMenu, W{"confirm"}},
        {Button(2, kA, false), kMenu, W{}},
        {Button(1, kRight, true), kFight, W{"right"}},
        {Button(2, kRight, true), kFight, W{}},
        {Button(1, kRight, false), kFight, W{}},
        {kFrame, kFight, W{"right"}},
        {Stick(1, kX0, -30000), kFight, W{"left"}},
        {Unplug(1), kFight, W{"right"}},
        {kFrame, kFight, W{"right"}},
        {Button(2, kRight, false), kFight, W{"down"}}}},
  };
  for (const PadCase& c : cases) {
    // A new input for each case, so that a direction still held at the end of one can't leak into
    // the next.
    WindowInput input;
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const Step& step = c.steps[i];
      const auto events = step.event ? input.Translate(*step.event, 1280, 720, step.inFight) : input.Frame(step.inFight);
      // EXPECT lets later steps run after a mismatch, and a wrong hold can make those fail too, so
      // start from the first step reported.
      EXPECT_EQ(Words(events), step.expected) << c.name << ", step " << i + 1;
    }
  }
}

}  // namespace
}  // namespace brawlnova
