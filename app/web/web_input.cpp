#include "web/web_input.h"

#include <algorithm>

namespace brawlnova {

namespace {

InputEvent KeyEvent(MenuKey key) {
  InputEvent e;
  e.kind = InputEvent::Kind::Key;
  e.key = key;
  return e;
}

InputEvent Pointer(InputEvent::Kind kind, float x, float y) {
  InputEvent e;
  e.kind = kind;
  e.x = x;
  e.y = y;
  return e;
}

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
    InputEvent e;
    e.kind = InputEvent::Kind::Action;
    e.action = button;
    return {e};
  }
  const std::optional<MenuKey> key = MenuKeyForCode(code);
  if (!key) return {};
  if (!inFight || !IsHeldInFight(*key)) {
    // A fight's cancel pauses: a held Escape must not pause and resume over and over.
    if (inFight && repeat) return {};
    return {KeyEvent(*key)};
  }
  if (std::find(held_.begin(), held_.end(), *key) == held_.end()) held_.push_back(*key);
  return {KeyEvent(held_.back())};
}

std::vector<InputEvent> HeldKeys::Up(const std::string& code, bool inFight) {
  const std::optional<MenuKey> key = MenuKeyForCode(code);
  if (!key) return {};
  const auto it = std::find(held_.begin(), held_.end(), *key);
  if (it == held_.end()) return {};
  held_.erase(it);
  if (!inFight) return {};
  if (held_.empty()) return {KeyEvent(MenuKey::Down)};
  return {KeyEvent(held_.back())};
}

std::vector<InputEvent> HeldKeys::Frame(bool inFight) {
  if (!inFight) {
    held_.clear();  // a fight that ended leaves nothing held for the menus
    return {};
  }
  if (held_.empty()) return {};
  return {KeyEvent(held_.back())};
}

std::vector<InputEvent> HeldKeys::ReleaseAll(bool inFight) {
  const bool wasHolding = !held_.empty();
  held_.clear();
  if (inFight && wasHolding) return {KeyEvent(MenuKey::Down)};
  return {};
}

std::vector<InputEvent> TouchRouter::Down(int id, float x, float y) {
  if (primary_ < 0) {
    primary_ = id;
    first_ = Finger{x, y, x, y, !(onControl && onControl(x, y))};
    return {Pointer(InputEvent::Kind::PointerDown, x, y)};
  }
  others_[id] = Finger{x, y, x, y};
  if (!first_.holds) return {Pointer(InputEvent::Kind::PointerDown, x, y), Pointer(InputEvent::Kind::PointerUp, x, y)};
  // The tap lifts the game's pointer; the first finger presses again where it
  // began and drags back to where it is, within the same frame.
  return {Pointer(InputEvent::Kind::PointerDown, x, y), Pointer(InputEvent::Kind::PointerUp, x, y),
          Pointer(InputEvent::Kind::PointerDown, first_.downX, first_.downY),
          Pointer(InputEvent::Kind::Drag, first_.x, first_.y)};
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
  return {Pointer(InputEvent::Kind::Drag, x, y)};
}

std::vector<InputEvent> TouchRouter::Up(int id, float x, float y) {
  if (id != primary_) {
    others_.erase(id);
    return {};
  }
  primary_ = -1;
  return {Pointer(InputEvent::Kind::PointerUp, x, y)};
}

void TouchRouter::Cancel(int id, float x, float y, std::vector<InputEvent>& out) {
  for (const InputEvent& e : Up(id, x, y)) out.push_back(e);
}

std::vector<InputEvent> PadInput::Hold(int source, MenuKey key) {
  std::erase_if(held_, [source](const Held& h) { return h.source == source; });
  held_.push_back({source, key});
  return {KeyEvent(key)};
}

std::vector<InputEvent> PadInput::Release(int source, bool inFight) {
  const auto removed = std::erase_if(held_, [source](const Held& h) { return h.source == source; });
  if (!removed || !inFight) return {};
  // The last walk or guard let go stands still; otherwise the one still held goes on.
  return {KeyEvent(held_.empty() ? MenuKey::Down : held_.back().key)};
}

std::vector<InputEvent> PadInput::Button(int button, bool down, bool inFight) {
  const auto action = [](int n) {
    InputEvent e;
    e.kind = InputEvent::Kind::Action;
    e.action = n;
    return std::vector<InputEvent>{e};
  };
  const bool walkOrGuard = button == 12 || button == 14 || button == 15 || button == 1;
  if (!down) return walkOrGuard ? Release(button, inFight) : std::vector<InputEvent>{};
  if (inFight && walkOrGuard) {
    // B guards in a fight, as the up direction does.
    return Hold(button, button == 14 ? MenuKey::Left : button == 15 ? MenuKey::Right : MenuKey::Up);
  }
  switch (button) {
    case 12: return {KeyEvent(MenuKey::Up)};
    case 13: return {KeyEvent(MenuKey::Down)};
    case 14: return {KeyEvent(MenuKey::Left)};
    case 15: return {KeyEvent(MenuKey::Right)};
    case 0: return {KeyEvent(MenuKey::Confirm)};
    case 1: return {KeyEvent(MenuKey::Cancel)};
    case 9: return {KeyEvent(inFight ? MenuKey::Cancel : MenuKey::Confirm)};
    case 2: return action(2);
    case 3: return action(4);
    case 4: return action(3);
    case 5: return action(5);
    case 10: return action(6);
    case 11: return action(7);
    default: return {};
  }
}

std::vector<InputEvent> PadInput::Axis(int axis, float value, bool inFight) {
  if (axis != 0 && axis != 1) return {};
  const bool horizontal = axis == 0;
  const int direction = value > 0.5f ? 1 : (value < -0.5f ? -1 : 0);
  int& last = horizontal ? stickX_ : stickY_;
  if (direction == last) return {};
  last = direction;
  const int source = horizontal ? kStickX : kStickY;
  if (direction == 0) return Release(source, inFight);
  const MenuKey key = horizontal ? (direction > 0 ? MenuKey::Right : MenuKey::Left)
                                 : (direction > 0 ? MenuKey::Down : MenuKey::Up);
  if (!inFight) return {KeyEvent(key)};
  // Down stands still: it holds nothing, and the stick pushed down lets go of its guard.
  if (key == MenuKey::Down) {
    std::erase_if(held_, [source](const Held& h) { return h.source == source; });
    return {KeyEvent(key)};
  }
  return Hold(source, key);
}

std::vector<InputEvent> PadInput::Frame(bool inFight) {
  if (!inFight) {
    held_.clear();  // a fight that ended leaves nothing held for the menus
    return {};
  }
  if (held_.empty()) return {};
  return {KeyEvent(held_.back().key)};
}

}  // namespace brawlnova
