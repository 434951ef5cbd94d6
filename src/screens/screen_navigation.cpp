/*
 * Turns menu keys into selection moves, sounds, presses and a cancel action for one screen.
 * Screens call DefaultNavigationSystem from their fixed update; the selection itself lives in the
 * engine's event system and is read afresh on each call.
 */
#include "screens/screen_navigation.h"

#include "framework/fight_hub.h"
#include "platform/engine/engine.h"
#include "platform/ui/event_system.h"
#include "screens/game_screen.h"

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
  // A selection that is disabled or lies under another screen counts as none, so Confirm cannot
  // press it and the next arrow starts from this screen's first control.
  if (current && (!current->IsSelectable() || !IsUnder(current->node(), root))) current = nullptr;

  struct Direction {
    MenuKey key;
    float dx, dy;
  };
  for (const Direction d : {Direction{MenuKey::Up, 0, -1}, Direction{MenuKey::Down, 0, 1},
                            Direction{MenuKey::Left, -1, 0}, Direction{MenuKey::Right, 1, 0}}) {
    if (!input.Take(d.key)) continue;
    // Without a selection an arrow only lands on the first control. If Up and Down are both
    // waiting, Up lands there and Down then moves on from it.
    if (!current) {
      current = FindFirstSelectable(screen);
      if (current) {
        HighlightOption(screen, current);
        FightHub::PlaySound(moveCursorSound);
      }
      continue;
    }
    // Left and right are offered to the control first, as -1 or 1; when it uses the step, the
    // selection stays put.
    if (d.dx != 0 && current->Adjust(d.dx > 0 ? 1 : -1)) continue;
    events.Layout();  // distances as the player sees them
    if (Selectable* next = EventSystem::FindInDirection(root, *current, d.dx, d.dy)) {
      current = next;
      HighlightOption(screen, next);
      FightHub::PlaySound(moveCursorSound);
    }
  }
  // Acts on the control reached by the arrows above in this same call.
  if (input.Take(MenuKey::Confirm) && current) {
    FightHub::PlaySound(selectSound);
    current->Submit();
  }
  if (input.Take(MenuKey::Cancel)) {
    FightHub::PlaySound(cancelSound);
    if (cancelAction) cancelAction();
  }
}

}  // namespace brawlnova
