/*
 * Layout, input and animation state behind the UI components. Rectangles come from the parent's
 * rectangle through anchors, or from a grid that writes its children's rectangles directly.
 * Controls change their value first and then call a copy of their listener list, and setting an
 * unchanged value calls nobody. Selection lives in the engine's event system, which controls query
 * for highlighting and notify when they are disabled or destroyed.
 */
#include "platform/ui/widgets.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/ui/event_system.h"

namespace brawlnova {

RectTransform* AddRect(Node& node, Vec2 anchorMin, Vec2 anchorMax, Vec2 position, Vec2 size) {
  auto* rt = node.AddComponent<RectTransform>();
  rt->anchorMin = anchorMin;
  rt->anchorMax = anchorMax;
  rt->anchoredPosition = position;
  rt->sizeDelta = size;
  return rt;
}

// The anchors span a box inside the parent, sizeDelta is added to that box's size, and the pivot
// point is placed in it. With a parent at x 0 and width 200, both anchors and the pivot at 0.5,
// sizeDelta 50 and position 10, the width is 50, the pivot lands at 110 and x is 85.
void RectTransform::Place(const Rect& parent) {
  const float minX = parent.x + anchorMin.x * parent.width;
  const float maxX = parent.x + anchorMax.x * parent.width;
  const float minY = parent.y + anchorMin.y * parent.height;
  const float maxY = parent.y + anchorMax.y * parent.height;
  rect.width = std::max(0.0f, maxX - minX + sizeDelta.x);
  rect.height = std::max(0.0f, maxY - minY + sizeDelta.y);
  const float pivotX = minX + (maxX - minX) * pivot.x + anchoredPosition.x;
  const float pivotY = minY + (maxY - minY) * pivot.y + anchoredPosition.y;
  rect.x = pivotX - pivot.x * rect.width;
  rect.y = pivotY - pivot.y * rect.height;
}

void Canvas::Fit(float screenWidth, float screenHeight) {
  // Scaling follows height alone: a 1920x1080 screen with a reference height of 720 gives scale
  // 1.5 and a canvas of 1280x720 units. Without a usable height the scale is 1.
  scale = (useScaler && referenceHeight > 0 && screenHeight > 0) ? screenHeight / referenceHeight : 1;
  rect = Rect{0, 0, scale > 0 ? screenWidth / scale : screenWidth, scale > 0 ? screenHeight / scale : screenHeight};
}

bool Selectable::highlighted() const {
  Engine* e = engine();
  return e && e->eventSystem && e->eventSystem->selected() == this;
}

void Selectable::OnDisable() {
  if (Engine* e = engine(); e && e->eventSystem) e->eventSystem->Forget(this);
}

void Selectable::OnDestroy() {
  if (Engine* e = engine(); e && e->eventSystem) e->eventSystem->Drop(this);
}

void Button::Click() {
  if (!IsSelectable()) return;
  // A listener may change the list (or destroy the screen): run a copy.
  std::vector<Listener> listeners = listeners_;
  for (auto& listener : listeners) {
    if (listener) listener();
  }
}

void Toggle::SetIsOn(bool value) {
  if (isOn == value) return;
  isOn = value;
  std::vector<Listener> listeners = listeners_;
  for (auto& listener : listeners) {
    if (listener) listener(isOn);
  }
}

void Slider::SetValue(float v) {
  v = std::clamp(v, minValue, maxValue);
  if (wholeNumbers) v = std::round(v);
  // Compared after clamping and rounding, so a request that ends at the current value, such as a
  // push past the end, does not call the listeners.
  if (v == value) return;
  value = v;
  std::vector<Listener> listeners = listeners_;
  for (auto& listener : listeners) {
    if (listener) listener(value);
  }
}

bool Slider::Adjust(int direction) {
  // A tenth of the range per step, or 1 for whole numbers, which a smaller step could round back
  // to the old value.
  const float step = wholeNumbers ? 1.0f : (maxValue - minValue) / 10;
  SetValue(value + step * static_cast<float>(direction));
  return true;
}

void GridLayoutGroup::Arrange(const Rect& own) {
  const bool rows = startAxis == Axis::Horizontal;
  int perLine = constraintCount;
  if (perLine <= 0) {
    const float usable = rows ? own.width - paddingLeft : own.height - paddingTop;
    const float cell = rows ? cellSize.x + spacing.x : cellSize.y + spacing.y;
    // A little slack: a panel sized to hold exactly n cells holds n despite rounding.
    perLine = std::max(1, static_cast<int>(std::floor((usable + (rows ? spacing.x : spacing.y)) / cell + 1e-3f)));
  }
  int index = 0;
  for (const auto& child : node().children()) {
    // Skipped children do not advance the index, so the grid closes up without holes.
    if (!child->activeSelf() || child->destroying()) continue;
    auto* rt = child->GetComponent<RectTransform>();
    if (!rt) continue;
    // With 3 per line and a horizontal start axis, index 4 goes to column 1, row 1; a vertical
    // axis swaps the two formulas.
    const int column = rows ? index % perLine : index / perLine;
    const int row = rows ? index / perLine : index % perLine;
    rt->rect = Rect{own.x + paddingLeft + static_cast<float>(column) * (cellSize.x + spacing.x),
                    own.y + paddingTop + static_cast<float>(row) * (cellSize.y + spacing.y), cellSize.x, cellSize.y};
    ++index;
  }
}

void ScrollRect::SetNormalizedPosition(float h, float v) {
  horizontalNormalizedPosition = std::clamp(h, 0.0f, 1.0f);
  verticalNormalizedPosition = std::clamp(v, 0.0f, 1.0f);
}

bool Animator::GetBool(const std::string& name) const {
  auto it = flags.find(name);
  return it != flags.end() && it->second;
}

bool Animator::HasClip(const std::string& name) const {
  return std::any_of(clips.begin(), clips.end(), [&](const Clip& c) { return c.name == name; });
}

// Restarts the clip even if it is already playing. An unknown name returns false and leaves the
// current clip and its time untouched.
bool Animator::Play(const std::string& name) {
  for (const Clip& clip : clips) {
    if (clip.name == name) {
      current_ = name;
      length_ = clip.length;
      elapsed_ = 0;
      return true;
    }
  }
  return false;
}

void Animator::Update() {
  if (Engine* e = engine(); e && !current_.empty()) elapsed_ += static_cast<float>(e->deltaTime());
}

}  // namespace brawlnova
