#pragma once
#include <functional>
#include <string>

#include "platform/ui/widgets.h"

namespace brawlnova {

class GameScreen;

// The default menu navigation: keys and pad move a highlight between the screen's
// selectable controls, confirm activates the highlighted one, cancel goes back.
class ScreenNavigation {
 public:
  // Once per tick from a screen's DoFixedUpdate. A fresh direction press moves the
  // highlight to the nearest control that way (or to the first control when none is
  // highlighted) and plays moveCursorSound; left and right adjust a highlighted
  // slider instead. Confirm plays selectSound and activates the highlighted control.
  // Cancel plays cancelSound (if set) and runs cancelAction (if given).
  static void DefaultNavigationSystem(GameScreen* screen, const std::string& selectSound = "",
                                      const std::string& moveCursorSound = "",
                                      std::function<void()> cancelAction = {}, const std::string& cancelSound = "");
  // The topmost active selectable control of the screen; on equal height the leftmost.
  static Selectable* FindFirstSelectable(GameScreen* screen);
  // Makes the control the highlighted one (pointerEvent: the pointer did it).
  static void HighlightOption(GameScreen* screen, Selectable* control, bool pointerEvent = false);
};

}  // namespace brawlnova
