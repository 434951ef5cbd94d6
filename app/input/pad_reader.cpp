#include "input/pad_reader.h"

#include <algorithm>
#include <cmath>

namespace brawlnova {

namespace {

// A stick pushed past half way is a direction.
int DirectionOf(float value) { return value > 0.5f ? 1 : (value < -0.5f ? -1 : 0); }

void Append(std::vector<InputEvent>& to, const std::vector<InputEvent>& from) { to.insert(to.end(), from.begin(), from.end()); }

}  // namespace

bool PadReader::AnyHolds(PadButton button) const {
  return std::any_of(buttons_.begin(), buttons_.end(), [button](const auto& pad) { return pad.second.count(button) > 0; });
}

std::vector<InputEvent> PadReader::Button(int pad, PadButton button, bool down, bool inFight) {
  const bool before = AnyHolds(button);
  if (down) {
    buttons_[pad].insert(button);
  } else if (auto it = buttons_.find(pad); it != buttons_.end()) {
    it->second.erase(button);
  }
  if (AnyHolds(button) == before) return {};  // another pad already holds it, or still does
  return Pressed(button, !before, inFight);
}

std::vector<InputEvent> PadReader::Stick(int pad, bool horizontal, float value, bool inFight) {
  (horizontal ? stickX_ : stickY_)[pad] = value;
  return Pushed(horizontal, inFight);
}

std::vector<InputEvent> PadReader::Unplug(int pad, bool inFight) {
  std::vector<InputEvent> out;
  if (auto it = buttons_.find(pad); it != buttons_.end()) {
    const std::set<PadButton> held = it->second;
    buttons_.erase(it);
    for (PadButton button : held) {
      if (!AnyHolds(button)) Append(out, Pressed(button, false, inFight));
    }
  }
  stickX_.erase(pad);
  stickY_.erase(pad);
  Append(out, Pushed(true, inFight));
  Append(out, Pushed(false, inFight));
  // In a fight only where the letting go ends counts: one walk, guard or standing still.
  if (!inFight || out.empty()) return out;
  return {InputEvent::KeyPress(held_.empty() ? MenuKey::Down : held_.back().key)};
}

std::vector<InputEvent> PadReader::Hold(int source, MenuKey key) {
  std::erase_if(held_, [source](const Held& h) { return h.source == source; });
  held_.push_back({source, key});
  return {InputEvent::KeyPress(key)};
}

std::vector<InputEvent> PadReader::Release(int source, bool inFight) {
  const auto removed = std::erase_if(held_, [source](const Held& h) { return h.source == source; });
  if (!removed || !inFight) return {};
  // The last walk or guard let go stands still; otherwise the one still held goes on.
  return {InputEvent::KeyPress(held_.empty() ? MenuKey::Down : held_.back().key)};
}

std::vector<InputEvent> PadReader::Pressed(PadButton button, bool down, bool inFight) {
  const int source = static_cast<int>(button);
  const bool walkOrGuard =
      button == PadButton::Up || button == PadButton::Left || button == PadButton::Right || button == PadButton::B;
  if (!down) return walkOrGuard ? Release(source, inFight) : std::vector<InputEvent>{};
  if (inFight && walkOrGuard) {
    // B guards in a fight, as the up direction does.
    return Hold(source, button == PadButton::Left    ? MenuKey::Left
                        : button == PadButton::Right ? MenuKey::Right
                                                     : MenuKey::Up);
  }
  switch (button) {
    case PadButton::Up: return {InputEvent::KeyPress(MenuKey::Up)};
    case PadButton::Down: return {InputEvent::KeyPress(MenuKey::Down)};
    case PadButton::Left: return {InputEvent::KeyPress(MenuKey::Left)};
    case PadButton::Right: return {InputEvent::KeyPress(MenuKey::Right)};
    case PadButton::A: return {InputEvent::KeyPress(MenuKey::Confirm)};
    case PadButton::B: return {InputEvent::KeyPress(MenuKey::Cancel)};
    case PadButton::Start: return {InputEvent::KeyPress(inFight ? MenuKey::Cancel : MenuKey::Confirm)};
    // The moves the keys I, O, J, K, L and P play.
    case PadButton::X: return {InputEvent::ActionPress(2)};
    case PadButton::Y: return {InputEvent::ActionPress(4)};
    case PadButton::LeftShoulder: return {InputEvent::ActionPress(3)};
    case PadButton::RightShoulder: return {InputEvent::ActionPress(5)};
    case PadButton::LeftStick: return {InputEvent::ActionPress(6)};
    case PadButton::RightStick: return {InputEvent::ActionPress(7)};
  }
  return {};
}

std::vector<InputEvent> PadReader::Pushed(bool horizontal, bool inFight) {
  float furthest = 0;
  for (const auto& [pad, value] : horizontal ? stickX_ : stickY_) {
    if (std::fabs(value) > std::fabs(furthest)) furthest = value;
  }
  const int direction = DirectionOf(furthest);
  int& last = horizontal ? directionX_ : directionY_;
  if (direction == last) return {};
  last = direction;
  const int source = horizontal ? kStickX : kStickY;
  if (direction == 0) return Release(source, inFight);
  const MenuKey key = horizontal ? (direction > 0 ? MenuKey::Right : MenuKey::Left)
                                 : (direction > 0 ? MenuKey::Down : MenuKey::Up);
  if (!inFight) return {InputEvent::KeyPress(key)};
  // Down stands still: it holds nothing, and the stick pushed down lets go of its guard.
  if (key == MenuKey::Down) {
    std::erase_if(held_, [source](const Held& h) { return h.source == source; });
    return {InputEvent::KeyPress(key)};
  }
  return Hold(source, key);
}

std::vector<InputEvent> PadReader::Frame(bool inFight) {
  if (!inFight) {
    held_.clear();  // a fight that ended leaves nothing held for the menus
    return {};
  }
  if (held_.empty()) return {};
  return {InputEvent::KeyPress(held_.back().key)};
}

}  // namespace brawlnova
