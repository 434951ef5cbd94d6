/*
 * Turns the browser's key, finger and pad events into the InputEvents the engine reads. HeldKeys
 * remembers the directions held during a fight and sends the newest again from Frame, TouchRouter
 * folds several fingers into one pointer, and PadInput translates button and axis numbers for its
 * PadReader. Events are handed back and not pushed from here, so the caller must pass them on in
 * the order given.
 */
#include "web/web_input.h"

#include <algorithm>

namespace brawlnova {

namespace {

// Down is left out: HeldKeys sends its press to stand still once the last held key is let go.
bool IsHeldInFight(MenuKey key) { return key == MenuKey::Left || key == MenuKey::Right || key == MenuKey::Up; }

}  // namespace

std::optional<MenuKey> MenuKeyForCode(const std::string& code) {
  if (code == "ArrowUp" || code == "KeyW") return MenuKey::Up;
  if (code == "ArrowDown" || code == "KeyS") return MenuKey::Down;
  if (code == "ArrowLeft" || code == "KeyA") return MenuKey::Left;
  if (code == "ArrowRight" || code == "KeyD") return MenuKey::Right;
  if (code == "Enter" || code == "NumpadEnter" || code == "Space") return MenuKey::Confirm;
  if (code == "Escape" || code == "Backspace") return MenuKey::Cancel;
  return std::nullopt;
}

int ActionButtonForCode(const std::string& code) {
  static const std::map<std::string, int> buttons = {{"KeyU", 1}, {"KeyI", 2}, {"KeyJ", 3}, {"KeyO", 4},
                                                     {"KeyK", 5}, {"KeyL", 6}, {"KeyP", 7}};
  const auto it = buttons.find(code);
  return it == buttons.end() ? 0 : it->second;
}

std::vector<InputEvent> HeldKeys::Down(const std::string& code, bool repeat, bool inFight) {
  if (const int button = ActionButtonForCode(code)) {
    if (repeat) return {};
    return {InputEvent::ActionPress(button)};
  }
  const std::optional<MenuKey> key = MenuKeyForCode(code);
  if (!key) return {};
  if (!inFight || !IsHeldInFight(*key)) {
    // A fight's cancel pauses: a held Escape must not pause and resume over and over.
    if (inFight && repeat) return {};
    return {InputEvent::KeyPress(*key)};
  }
  // A repeat adds no second entry, so one erase in Up is enough. With Left held and then Right, a
  // repeat of Left still sends Right.
  if (std::find(held_.begin(), held_.end(), *key) == held_.end()) held_.push_back(*key);
  return {InputEvent::KeyPress(held_.back())};
}

std::vector<InputEvent> HeldKeys::Up(const std::string& code, bool inFight) {
  const std::optional<MenuKey> key = MenuKeyForCode(code);
  if (!key) return {};
  const auto it = std::find(held_.begin(), held_.end(), *key);
  if (it == held_.end()) return {};
  // The key is forgotten before the fight check, so one let go after the fight does not stay held.
  // With Left then Right held in a fight, letting go of Right sends Left again.
  held_.erase(it);
  if (!inFight) return {};
  if (held_.empty()) return {InputEvent::KeyPress(MenuKey::Down)};
  return {InputEvent::KeyPress(held_.back())};
}

std::vector<InputEvent> HeldKeys::Frame(bool inFight) {
  if (!inFight) {
    held_.clear();  // a fight that ended leaves nothing held for the menus
    return {};
  }
  if (held_.empty()) return {};
  return {InputEvent::KeyPress(held_.back())};
}

std::vector<InputEvent> HeldKeys::ReleaseAll(bool inFight) {
  const bool wasHolding = !held_.empty();
  held_.clear();
  if (inFight && wasHolding) return {InputEvent::KeyPress(MenuKey::Down)};
  return {};
}

std::vector<InputEvent> TouchRouter::Down(int id, float x, float y) {
  if (primary_ < 0) {
    primary_ = id;
    // Without an onControl callback the press counts as holding, so a later tap gives it back.
    first_ = Finger{x, y, x, y, !(onControl && onControl(x, y))};
    return {InputEvent::Pointer(InputEvent::Kind::PointerDown, x, y)};
  }
  others_[id] = Finger{x, y, x, y};
  // If the first finger began at (100, 500) and is now at (140, 500), a tap at (900, 500) sends
  // down and up there, down at (100, 500) and a drag to (140, 500). A first finger on a control is
  // not pressed again, since that would act a second time.
  if (!first_.holds) return {InputEvent::Pointer(InputEvent::Kind::PointerDown, x, y), InputEvent::Pointer(InputEvent::Kind::PointerUp, x, y)};
  // The tap lifts the game's pointer; the first finger presses again where it
  // began and drags back to where it is, within the same frame.
  return {InputEvent::Pointer(InputEvent::Kind::PointerDown, x, y), InputEvent::Pointer(InputEvent::Kind::PointerUp, x, y),
          InputEvent::Pointer(InputEvent::Kind::PointerDown, first_.downX, first_.downY),
          InputEvent::Pointer(InputEvent::Kind::Drag, first_.x, first_.y)};
}

std::vector<InputEvent> TouchRouter::Move(int id, float x, float y) {
  if (id != primary_) {
    auto it = others_.find(id);
    if (it != others_.end()) {
      it->second.x = x;
      it->second.y = y;
    }
    return {};
  }
  first_.x = x;
  first_.y = y;
  return {InputEvent::Pointer(InputEvent::Kind::Drag, x, y)};
}

std::vector<InputEvent> TouchRouter::Up(int id, float x, float y) {
  if (id != primary_) {
    others_.erase(id);
    return {};
  }
  // Fingers still down do not take over as the pointer; the next one to come down does.
  primary_ = -1;
  return {InputEvent::Pointer(InputEvent::Kind::PointerUp, x, y)};
}

void TouchRouter::Cancel(int id, float x, float y, std::vector<InputEvent>& out) {
  for (const InputEvent& e : Up(id, x, y)) out.push_back(e);
}

std::vector<InputEvent> PadInput::Button(int button, bool down, bool inFight) {
  // The standard mapping's numbers; the page reads every pad as one, pad 0.
  static const std::map<int, PadButton> buttons = {
      {0, PadButton::A},          {1, PadButton::B},          {2, PadButton::X},          {3, PadButton::Y},
      {4, PadButton::LeftShoulder}, {5, PadButton::RightShoulder}, {9, PadButton::Start}, {10, PadButton::LeftStick},
      {11, PadButton::RightStick}, {12, PadButton::Up},        {13, PadButton::Down},      {14, PadButton::Left},
      {15, PadButton::Right}};
  const auto it = buttons.find(button);
  if (it == buttons.end()) return {};
  return reader_.Button(0, it->second, down, inFight);
}

std::vector<InputEvent> PadInput::Axis(int axis, float value, bool inFight) {
  // Axis 0 is the horizontal one and reaches the reader as true, axis 1 as false; other axes give
  // no events.
  if (axis != 0 && axis != 1) return {};
  return reader_.Stick(0, axis == 0, value, inFight);
}

}  // namespace brawlnova
