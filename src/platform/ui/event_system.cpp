#include "platform/ui/event_system.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/engine.h"

namespace brawlnova {

namespace {

// Works from parent to child, because each rectangle is placed inside the one above it.
// `placedByParent` means the node's rectangle is already final and Place would overwrite it. A
// node without a RectTransform hands its parent's rectangle on to its children, and an inactive
// node still gets its own rectangle while its subtree is skipped.
void LayoutNode(Node& node, const Rect& parentRect, bool placedByParent) {
  auto* rt = node.GetComponent<RectTransform>();
  Rect own = parentRect;
  if (rt) {
    if (!placedByParent) rt->Place(parentRect);
    own = rt->rect;
  }
  if (!node.activeSelf()) return;
  auto* grid = node.GetComponent<GridLayoutGroup>();
  if (grid && !grid->enabled()) grid = nullptr;
  // Has to run before the loop, which treats the grid's active children as already placed.
  if (grid) grid->Arrange(own);
  auto* scroll = node.GetComponent<ScrollRect>();
  for (const auto& child : node.children()) {
    if (child->destroying()) continue;
    if (scroll && child.get() == scroll->content) {
      auto* crt = child->GetComponent<RectTransform>();
      if (crt) {
        crt->Place(own);
        // Only the part of the content that exceeds the viewport can scroll. Content 300 high in a
        // viewport 200 high gives overY 100, so a position of 0.5 moves it up by 50. Content that
        // fits gives 0 and stays at the viewport's edge.
        const float overX = std::max(0.0f, crt->rect.width - own.width);
        const float overY = std::max(0.0f, crt->rect.height - own.height);
        if (scroll->horizontal) crt->rect.x = own.x - overX * scroll->horizontalNormalizedPosition;
        if (scroll->vertical) crt->rect.y = own.y - overY * scroll->verticalNormalizedPosition;
        LayoutNode(*child, own, true);
        continue;
      }
    }
    // An inactive grid child is not counted as arranged, so it places itself against the grid's
    // rectangle.
    LayoutNode(*child, own, grid != nullptr && child->GetComponent<RectTransform>() != nullptr && child->activeSelf());
  }
}

// Lists outermost canvases only. A canvas nested in another is covered by walks that start at the
// outer one, so listing it too would lay out and hit-test its nodes twice.
void CollectCanvases(const Node& node, std::vector<Canvas*>& out, bool insideCanvas) {
  if (!node.activeSelf() || node.destroying()) return;
  auto* canvas = node.GetComponent<Canvas>();
  if (canvas && !insideCanvas) out.push_back(canvas);
  for (const auto& child : node.children()) CollectCanvases(*child, out, insideCanvas || canvas);
}

// Parents come before their children and earlier siblings before later ones. TopmostUnder reads
// this order backwards to find what is drawn last, so changing the walk changes which control
// takes a press.
void CollectSelectables(const Node& node, std::vector<Selectable*>& out) {
  if (!node.activeSelf() || node.destroying()) return;
  for (const auto& c : node.components()) {
    if (auto* s = dynamic_cast<Selectable*>(c.get()); s && s->IsSelectable()) out.push_back(s);
  }
  for (const auto& child : node.children()) CollectSelectables(*child, out);
}

Rect RectOf(const Component& c);

// The nodes of a tree in drawing order (a parent before its children), each with the
// end of its subtree, and the opaque pictures among them.
struct DrawOrder {
  std::vector<const Node*> nodes;
  std::vector<size_t> subtreeEnd;
  std::vector<size_t> covers;  // indexes of nodes whose picture hides what lies under it

  void Add(const Node& node) {
    if (!node.activeSelf() || node.destroying()) return;
    const size_t at = nodes.size();
    nodes.push_back(&node);
    subtreeEnd.push_back(0);
    if (auto* image = node.GetComponent<Image>(); image && image->enabled() && image->hidesControls && image->color.a >= 0.5f) {
      covers.push_back(at);
    }
    for (const auto& child : node.children()) Add(*child);
    subtreeEnd[at] = nodes.size();
  }
};

const Node& TopOf(const Node& node) {
  const Node* top = &node;
  while (top->parent()) top = top->parent();
  return *top;
}

void AddInDrawOrder(const Node& top, DrawOrder& order) {
  const std::vector<Canvas*> canvases = CanvasesInDrawOrder(top);
  if (canvases.empty()) {
    order.Add(top);
    return;
  }
  for (Canvas* canvas : canvases) order.Add(canvas->node());
}

// Whether a picture drawn after the control (not one of its own parts) holds its centre.
bool CoveredIn(const DrawOrder& order, const Selectable& control) {
  const auto it = std::find(order.nodes.begin(), order.nodes.end(), &control.node());
  if (it == order.nodes.end()) return false;
  const size_t at = static_cast<size_t>(it - order.nodes.begin());
  const Rect own = RectOf(control);
  for (size_t cover : order.covers) {
    if (cover < order.subtreeEnd[at]) continue;
    auto* rt = order.nodes[cover]->GetComponent<RectTransform>();
    if (rt && rt->rect.width > 0 && rt->rect.height > 0 && rt->rect.Contains(own.centerX(), own.centerY())) return true;
  }
  return false;
}

bool IsPointerTarget(Component& c) {
  return dynamic_cast<PointerDownHandler*>(&c) || dynamic_cast<PointerUpHandler*>(&c) || dynamic_cast<DragHandler*>(&c);
}

void CollectPointerTargets(const Node& node, std::vector<Component*>& out) {
  if (!node.activeSelf() || node.destroying()) return;
  for (const auto& c : node.components()) {
    if (c->isActiveAndEnabled() && !c->destroying() && IsPointerTarget(*c)) out.push_back(c.get());
  }
  for (const auto& child : node.children()) CollectPointerTargets(*child, out);
}

Rect RectOf(const Component& c) {
  auto* rt = c.node().GetComponent<RectTransform>();
  return rt ? rt->rect : Rect{};
}

// Whether a point is inside every scroll viewport above the node (clipped away otherwise).
bool VisibleThroughViewports(const Node& node, float x, float y) {
  // Starts at the parent, so a scroll area is not clipped by its own viewport here.
  for (const Node* p = node.parent(); p; p = p->parent()) {
    if (p->GetComponent<ScrollRect>()) {
      auto* rt = p->GetComponent<RectTransform>();
      if (rt && !rt->rect.Contains(x, y)) return false;
    }
  }
  return true;
}

// A screen point in the canvas's units.
Vec2 CanvasPoint(const Canvas& canvas, float screenX, float screenY) {
  // A scale of 0 or less leaves the point in screen units instead of dividing by it. With a scale
  // of 2, the screen point (200, 100) becomes (100, 50).
  if (canvas.scale <= 0) return {screenX, screenY};
  return {screenX / canvas.scale, screenY / canvas.scale};
}

// The last-drawn (topmost) of the components whose visible rectangle holds the point.
template <class C>
C* TopmostUnder(const std::vector<C*>& items, Vec2 p) {
  for (auto c = items.rbegin(); c != items.rend(); ++c) {
    if (RectOf(**c).Contains(p.x, p.y) && VisibleThroughViewports((*c)->node(), p.x, p.y)) return *c;
  }
  return nullptr;
}

// Every canvas of the scene and of the kept nodes, the topmost last.
std::vector<Canvas*> AllCanvases(Engine& engine) {
  std::vector<Canvas*> canvases = CanvasesInDrawOrder(engine.sceneRoot());
  for (Canvas* c : CanvasesInDrawOrder(engine.persistentRoot())) canvases.push_back(c);
  // Stable, so at an equal sortingOrder the kept nodes' canvases stay behind the scene's in the
  // list and thus count as drawn above them.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return canvases;
}

}  // namespace

std::vector<Canvas*> CanvasesInDrawOrder(const Node& root) {
  std::vector<Canvas*> canvases;
  CollectCanvases(root, canvases, false);
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return canvases;
}

void LayoutCanvas(Canvas& canvas, float screenWidth, float screenHeight) {
  canvas.Fit(screenWidth, screenHeight);
  Node& node = canvas.node();
  // The canvas's rectangle comes from Fit, and passing true below keeps LayoutNode from placing it
  // again inside itself.
  if (auto* rt = node.GetComponent<RectTransform>()) rt->rect = canvas.rect;
  LayoutNode(node, canvas.rect, true);
}

EventSystem::EventSystem(Engine& engine) : engine_(engine) {
  engine_.eventSystem = this;
  engine_.inputHandler = [this](const std::vector<InputEvent>& events) { HandleInput(events); };
}

EventSystem::~EventSystem() {
  if (engine_.eventSystem == this) engine_.eventSystem = nullptr;
}

void EventSystem::Layout() {
  for (Canvas* canvas : CanvasesInDrawOrder(engine_.sceneRoot())) {
    LayoutCanvas(*canvas, engine_.screenWidth, engine_.screenHeight);
  }
  for (Canvas* canvas : CanvasesInDrawOrder(engine_.persistentRoot())) {
    LayoutCanvas(*canvas, engine_.screenWidth, engine_.screenHeight);
  }
}

void EventSystem::HandleInput(const std::vector<InputEvent>& incoming) {
  MenuInput& input = engine_.menuInput();
  // Input that came while a screen faded out goes, in its order, to the screen after it.
  const bool hold = holdInput && holdInput();
  std::vector<InputEvent> events;
  if (!hold) events.swap(held_);
  for (const InputEvent& event : incoming) {
    if (hold && event.kind != InputEvent::Kind::Resize) {
      held_.push_back(event);
    } else {
      events.push_back(event);
    }
  }
  for (const InputEvent& event : events) {
    // A release always reaches what was pressed, even under an advert that opened meanwhile.
    if (event.kind == InputEvent::Kind::PointerUp) {
      PointerMoved(event, true);
      continue;
    }
    if (HandleModalInput(event)) continue;
    switch (event.kind) {
      case InputEvent::Kind::Key: input.Press(event.key); break;
      case InputEvent::Kind::Action: input.PressAction(event.action); break;
      case InputEvent::Kind::PointerDown: {
        // A press whose release never came (the front end lost it) is released first.
        if (pressed_) {
          InputEvent lift = event;
          lift.x = pointer_.position.x;
          lift.y = pointer_.position.y;
          PointerMoved(lift, true);
        }
        input.Tap(event.x, event.y);
        Layout();  // hit-test against the layout the player sees now
        const PointerHit hit = HitAt(event.x, event.y);
        DropAwaited();  // a tap settles the highlight itself
        if (hit.control) {
          selected_ = hit.control;
          hit.control->Submit();
        } else if (hit.target) {
          PointerDown(*hit.target, event);
        }
        break;
      }
      case InputEvent::Kind::Drag: PointerMoved(event, false); break;
      default: break;
    }
  }
}

void EventSystem::PointerDown(Component& target, const InputEvent& event) {
  // Remembered even when the target has no PointerDownHandler, because it may still handle drags
  // or the release.
  pressed_ = &target;
  const Vec2 at{event.x, event.y};
  pointer_ = PointerEventData{at, at, Vec2{}};
  if (auto* handler = dynamic_cast<PointerDownHandler*>(&target)) handler->OnPointerDown(pointer_);
}

void EventSystem::PointerMoved(const InputEvent& event, bool released) {
  Component* target = pressed_;
  if (!target) return;
  // Cleared before OnPointerUp runs, so the press is already over for whatever that handler sets
  // off.
  if (released) pressed_ = nullptr;
  // What was pressed may have been hidden or destroyed since.
  if (!IsLivePointerTarget(target)) {
    // The press ends without an OnPointerUp, and later drags or the release return early.
    pressed_ = nullptr;
    return;
  }
  const Vec2 at{event.x, event.y};
  // Must be taken before the position is overwritten. Moving from (10, 10) to (14, 7) gives (4,
  // -3), in screen units and not divided by the canvas scale.
  pointer_.delta = Vec2{at.x - pointer_.position.x, at.y - pointer_.position.y};
  pointer_.position = at;
  if (released) {
    if (auto* handler = dynamic_cast<PointerUpHandler*>(target)) handler->OnPointerUp(pointer_);
  } else if (auto* handler = dynamic_cast<DragHandler*>(target)) {
    handler->OnDrag(pointer_);
  }
}

// The target may already be destroyed, so its address is only compared with those of the
// components found now and is not dereferenced.
bool EventSystem::IsLivePointerTarget(const Component* target) const {
  for (Canvas* canvas : AllCanvases(engine_)) {
    std::vector<Component*> targets;
    CollectPointerTargets(canvas->node(), targets);
    if (std::find(targets.begin(), targets.end(), target) != targets.end()) return true;
  }
  return false;
}

EventSystem::PointerHit EventSystem::HitAt(float screenX, float screenY) const {
  const std::vector<Canvas*> canvases = AllCanvases(engine_);
  // The topmost canvas with something under the point takes the press; in it a
  // control comes before an area that handles the pointer.
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    // Converted anew for each canvas, since each has its own scale.
    const Vec2 p = CanvasPoint(**it, screenX, screenY);
    if (Selectable* control = TopmostUnder(SelectablesUnder((*it)->node()), p)) return {control, nullptr};
    std::vector<Component*> targets;
    CollectPointerTargets((*it)->node(), targets);
    if (Component* area = TopmostUnder(targets, p)) return {nullptr, area};
  }
  return {};
}

// Returns true when the event is used up. Confirm and Cancel both submit the modal's first
// control.
bool EventSystem::HandleModalInput(const InputEvent& event) {
  if (!modal || modal->destroying() || !modal->activeInHierarchy()) return false;
  if (event.kind == InputEvent::Kind::Key && (event.key == MenuKey::Confirm || event.key == MenuKey::Cancel)) {
    if (Selectable* first = FindFirst(*modal)) {
      selected_ = first;
      first->Submit();
    }
  } else if (event.kind == InputEvent::Kind::PointerDown) {
    Layout();
    Selectable* target = HitTest(event.x, event.y);
    // Climbs from the control hit to see whether it belongs to the modal; a press on a control
    // elsewhere submits nothing.
    for (const Node* n = target ? &target->node() : nullptr; n; n = n->parent()) {
      if (n == modal) {
        selected_ = target;
        target->Submit();
        break;
      }
    }
  }
  // Other keys, drags and presses that miss are swallowed too, so nothing behind the modal reacts.
  return event.kind != InputEvent::Kind::Resize;
}

// Unlike HitAt, this ignores pointer areas, so a canvas holding only such an area does not hide
// controls below it.
Selectable* EventSystem::HitTest(float screenX, float screenY) const {
  const std::vector<Canvas*> canvases = AllCanvases(engine_);
  // Later canvases and later controls are drawn on top.
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    const Vec2 p = CanvasPoint(**it, screenX, screenY);
    if (Selectable* control = TopmostUnder(SelectablesUnder((*it)->node()), p)) return control;
  }
  return nullptr;
}

std::vector<Selectable*> EventSystem::SelectablesUnder(const Node& root) {
  std::vector<Selectable*> out;
  CollectSelectables(root, out);
  if (out.empty()) return out;
  DrawOrder order;
  AddInDrawOrder(TopOf(root), order);
  std::erase_if(out, [&order](const Selectable* s) { return CoveredIn(order, *s); });
  return out;
}

bool EventSystem::IsShown(const Selectable& control) {
  if (!control.IsSelectable()) return false;
  DrawOrder order;
  AddInDrawOrder(TopOf(control.node()), order);
  return !CoveredIn(order, control);
}

void EventSystem::Remember(Selectable* control) {
  if (!control) return;
  std::erase(remembered_, control);
  remembered_.push_back(control);
  constexpr size_t kKept = 16;
  if (remembered_.size() > kKept) remembered_.erase(remembered_.begin());
}

void EventSystem::Drop(Selectable* control) {
  if (selected_ == control) selected_ = nullptr;
  std::erase(remembered_, control);
}

Selectable* EventSystem::TakeRemembered(const Node& root) {
  for (auto it = remembered_.rbegin(); it != remembered_.rend(); ++it) {
    Selectable* control = *it;
    bool under = false;
    for (const Node* n = &control->node(); n && !under; n = n->parent()) under = n == &root;
    if (!under || !IsShown(*control)) continue;
    remembered_.erase(std::next(it).base());
    return control;
  }
  return nullptr;
}

void EventSystem::AwaitControl(const Node& root, std::string path) { awaited_ = Awaited{&root, std::move(path)}; }

void EventSystem::ResumeAwaited(const Node& root) {
  if (!awaited_.root) return;
  if (awaited_.root != &root) {
    DropAwaited();
    return;
  }
  Node* node = awaited_.path.empty() ? nullptr : root.Find(awaited_.path);
  auto* control = node ? node->GetComponent<Selectable>() : nullptr;
  if (!control || node->destroying()) {
    DropAwaited();
    return;
  }
  if (!node->activeInHierarchy()) return;  // its page has not shown yet
  DropAwaited();
  Layout();  // covered or not as the player sees it
  if (IsShown(*control)) {
    SetSelected(control);
  } else if (control->IsSelectable()) {
    Remember(control);  // a panel lies over it: highlighted again when the panel closes
  } else if (Selectable* near = FindNearest(root, *control)) {
    SetSelected(near);
  }
}

std::string EventSystem::PathUnder(const Node& root, const Selectable& control) {
  std::string path;
  for (const Node* n = &control.node(); n && n != &root; n = n->parent()) {
    if (!n->parent()) return "";  // not under the root
    path = path.empty() ? n->name() : n->name() + "/" + path;
  }
  return path;
}

Selectable* EventSystem::FindFirst(const Node& root) {
  Selectable* best = nullptr;
  for (Selectable* s : SelectablesUnder(root)) {
    // A preferred control beats one that is not, wherever they lie. Between equals the smaller
    // centre y wins, then the smaller centre x, and a full tie keeps the earlier one in the tree.
    if (!best || (s->preferred && !best->preferred)) {
      best = s;
      continue;
    }
    if (best->preferred && !s->preferred) continue;
    const Rect a = RectOf(*s), b = RectOf(*best);
    if (a.centerY() < b.centerY() || (a.centerY() == b.centerY() && a.centerX() < b.centerX())) best = s;
  }
  return best;
}

Selectable* EventSystem::FindNearest(const Node& root, const Selectable& from) {
  const Rect origin = RectOf(from);
  Selectable* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (Selectable* s : SelectablesUnder(root)) {
    if (s == &from) continue;
    const Rect r = RectOf(*s);
    const float dx = r.centerX() - origin.centerX(), dy = r.centerY() - origin.centerY();
    if (dx * dx + dy * dy < bestDistance) {
      best = s;
      bestDistance = dx * dx + dy * dy;
    }
  }
  return best;
}

// How much of the narrower control's width two controls must share to be in one column.
constexpr float kInLineShare = 0.25f;

Selectable* EventSystem::FindInDirection(const Node& root, const Selectable& from, float dx, float dy) {
  const Rect origin = RectOf(from);
  Selectable* best = nullptr;
  bool bestInLine = false;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (Selectable* s : SelectablesUnder(root)) {
    if (s == &from) continue;
    const Rect r = RectOf(*s);
    const float ox = r.centerX() - origin.centerX(), oy = r.centerY() - origin.centerY();
    if (ox * dx + oy * dy <= 0) continue;
    // Controls in the same row (or column) come first, the nearest edge to edge in the
    // direction faced (a wide button just below beats a narrow one two rows down that is
    // better centred), then the best centred; past those, the nearest. A control is in
    // line only when the two share a real part of the narrower's width (or height): one
    // far below whose edge merely reaches under the highlight does not beat the row just below.
    const float overlap = dx != 0 ? std::min(r.y + r.height, origin.y + origin.height) - std::max(r.y, origin.y)
                                  : std::min(r.x + r.width, origin.x + origin.width) - std::max(r.x, origin.x);
    const float narrower = dx != 0 ? std::min(r.height, origin.height) : std::min(r.width, origin.width);
    const bool inLine = overlap > 0 && overlap >= kInLineShare * narrower;
    // Only a control wholly past the edge faced counts: one a row below that merely sticks out
    // further left or right is not "to the left". A neighbour in line may touch or slightly
    // overlap the highlight (a row squeezed on a narrow screen): its centre past that edge
    // and its near edge short of the highlight's centre are enough.
    const bool beyond = dx > 0   ? r.x >= origin.x + origin.width
                        : dx < 0 ? r.x + r.width <= origin.x
                        : dy > 0 ? r.y >= origin.y + origin.height
                                 : r.y + r.height <= origin.y;
    const bool overlapsAhead = dx > 0   ? r.centerX() >= origin.x + origin.width && r.x >= origin.centerX()
                               : dx < 0 ? r.centerX() <= origin.x && r.x + r.width <= origin.centerX()
                               : dy > 0 ? r.centerY() >= origin.y + origin.height && r.y >= origin.centerY()
                                        : r.centerY() <= origin.y && r.y + r.height <= origin.centerY();
    if (!beyond && !(inLine && overlapsAhead)) continue;
    const float gap = std::max(0.0f, dx > 0   ? r.x - (origin.x + origin.width)
                                     : dx < 0 ? origin.x - (r.x + r.width)
                                     : dy > 0 ? r.y - (origin.y + origin.height)
                                              : origin.y - (r.y + r.height));
    const float across = dx != 0 ? oy : ox;
    const float distance = inLine ? gap * 1e4f + std::abs(across) : ox * ox + oy * oy;
    if ((inLine && !bestInLine) || (inLine == bestInLine && distance < bestDistance)) {
      best = s;
      bestInLine = inLine;
      bestDistance = distance;
    }
  }
  return best;
}

}  // namespace brawlnova
