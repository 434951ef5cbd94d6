#include "framework/screens/screen_navigation.h"

#include "framework/fight_hub.h"
#include "platform/engine/engine.h"
#include "platform/ui/event_system.h"
#include "framework/screens/game_screen.h"

namespace brawlnova {

namespace {

bool IsUnder(const Node& node, const Node& root) {
  for (const Node* n = &node; n; n = n->parent()) {
    if (n == &root) return true;
  }
  return false;
}

}  // namespace

Selectable* ScreenNavigation::FindFirstSelectable(GameScreen* screen) {
  if (!screen) return nullptr;
  return EventSystem::FindFirst(screen->node());
}

void ScreenNavigation::HighlightOption(GameScreen* screen, Selectable* control, bool /*pointerEvent*/) {
  if (!screen) return;
  Engine* engine = screen->engine();
  if (engine && engine->eventSystem) engine->eventSystem->SetSelected(control);
}

void ScreenNavigation::DefaultNavigationSystem(GameScreen* screen, const std::string& selectSound,
                                               const std::string& moveCursorSound,
                                               std::function<void()> cancelAction, const std::string& cancelSound) {
  if (!screen) return;
  Engine* engine = screen->engine();
  if (!engine || !engine->eventSystem) return;
  EventSystem& events = *engine->eventSystem;
  MenuInput& input = engine->menuInput();
  Node& root = screen->node();

  Selectable* current = events.selected();
  if (current && (!current->IsSelectable() || !IsUnder(current->node(), root))) current = nullptr;
  // A highlight lost to a panel opening (or never given) goes to what the screen
  // shows now, its preferred control first, so Enter always has something to press.
  if (!current) {
    current = FindFirstSelectable(screen);
    if (current) HighlightOption(screen, current);
  }

  // Presses in the order they came; a press that activates a control ends the tick
  // (the control may have changed the screen), the rest wait for the next one.
  while (std::optional<MenuKey> key = input.TakeNext()) {
    if (*key == MenuKey::Confirm) {
      if (!current) continue;
      FightHub::PlaySound(selectSound);
      current->Submit();
      return;
    }
    if (*key == MenuKey::Cancel) {
      FightHub::PlaySound(cancelSound);
      if (cancelAction) {
        cancelAction();
        return;
      }
      continue;
    }
    float dx = 0, dy = 0;
    switch (*key) {
      case MenuKey::Up: dy = -1; break;
      case MenuKey::Down: dy = 1; break;
      case MenuKey::Left: dx = -1; break;
      case MenuKey::Right: dx = 1; break;
      default: continue;
    }
    if (!current) {
      current = FindFirstSelectable(screen);
      if (current) {
        HighlightOption(screen, current);
        FightHub::PlaySound(moveCursorSound);
      }
      continue;
    }
    if (dx != 0 && current->Adjust(dx > 0 ? 1 : -1)) continue;
    events.Layout();  // distances as the player sees them
    if (Selectable* next = EventSystem::FindInDirection(root, *current, dx, dy)) {
      current = next;
      HighlightOption(screen, next);
      FightHub::PlaySound(moveCursorSound);
    }
  }
}

}  // namespace brawlnova
