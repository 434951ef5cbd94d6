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

// Scrolls every scrolling viewport above the control so that the control lies inside it:
// a row the highlight reaches below the visible part of a list comes into view.
void ScrollIntoView(const Selectable& control) {
  auto* own = control.node().GetComponent<RectTransform>();
  if (!own) return;
  for (Node* p = control.node().parent(); p; p = p->parent()) {
    auto* scroll = p->GetComponent<ScrollRect>();
    auto* view = p->GetComponent<RectTransform>();
    auto* content = scroll && scroll->content ? scroll->content->GetComponent<RectTransform>() : nullptr;
    if (!content || !view) continue;
    const Rect r = own->rect, v = view->rect, c = content->rect;
    float h = scroll->horizontalNormalizedPosition, vert = scroll->verticalNormalizedPosition;
    const float overX = c.width - v.width, overY = c.height - v.height;
    if (scroll->vertical && overY > 0) {
      float shift = 0;
      if (r.y < v.y) shift = v.y - r.y;
      else if (r.y + r.height > v.y + v.height) shift = (v.y + v.height) - (r.y + r.height);
      if (shift != 0) vert = (v.y - (c.y + shift)) / overY;
    }
    if (scroll->horizontal && overX > 0) {
      float shift = 0;
      if (r.x < v.x) shift = v.x - r.x;
      else if (r.x + r.width > v.x + v.width) shift = (v.x + v.width) - (r.x + r.width);
      if (shift != 0) h = (v.x - (c.x + shift)) / overX;
    }
    scroll->SetNormalizedPosition(h, vert);
  }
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

  // The control the player left this screen with, once its page shows.
  events.ResumeAwaited(root);
  Selectable* current = events.selected();
  Selectable* lost = nullptr;
  if (current && IsUnder(current->node(), root) && !EventSystem::IsShown(*current)) {
    lost = current;
    // A panel opened over the highlighted control: it is remembered for when the panel closes.
    if (current->IsSelectable()) events.Remember(current);
    current = nullptr;
  } else if (current && !IsUnder(current->node(), root)) {
    current = nullptr;
  }
  // A highlight lost to a panel (or never given) goes back to the control that opened
  // the panel once it shows again, else to what the screen shows now, its preferred
  // control first, so Enter always has something to press.
  if (!current) {
    current = events.TakeRemembered(root);
    // A control turned off in place (a paid purchase) hands over to its nearest neighbour.
    if (!current && lost && lost->node().activeInHierarchy()) current = EventSystem::FindNearest(root, *lost);
    if (!current) current = FindFirstSelectable(screen);
    if (current) HighlightOption(screen, current);
  }

  // Presses in the order they came; a press that activates a control ends the tick
  // (the control may have changed the screen), the rest wait for the next one.
  while (std::optional<MenuKey> key = input.TakeNext()) {
    events.DropAwaited();  // the player moves on from where the highlight is now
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
      ScrollIntoView(*next);
      events.Layout();
      FightHub::PlaySound(moveCursorSound);
    }
  }
}

}  // namespace brawlnova
