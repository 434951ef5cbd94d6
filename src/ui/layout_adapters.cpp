#include "ui/layout_adapters.h"

#include "platform/ads/advert_service.h"
#include "platform/engine/engine.h"
#include "platform/ui/event_system.h"

namespace brawlnova {

namespace {
bool BannerShowing() { return AdvertService::Live() && AdvertService::Live()->BannerShowing(); }

// Changes a rectangle's size so that its laid-out size becomes `size`, whatever its anchors.
void SetLaidOutSize(RectTransform& rt, float width, float height) {
  rt.sizeDelta.x += width - rt.rect.width;
  rt.sizeDelta.y += height - rt.rect.height;
  rt.rect.width = width;
  rt.rect.height = height;
}

// The children a grid holds: those being destroyed are gone at the end of the frame.
std::vector<const Node*> Held(const Node& panel) {
  std::vector<const Node*> held;
  for (const auto& child : panel.children()) {
    if (!child->destroying()) held.push_back(child.get());
  }
  return held;
}
}  // namespace

void UIPanelStretch::Start() {
  if (Held(node()).empty()) {
    StartRoutine(StretchWhenFilled());
    return;
  }
  Stretch();
}

void UIPanelStretch::Update() {
  Engine* e = engine();
  if (!sized_ || !e || (e->screenWidth == sizedForWidth_ && e->screenHeight == sizedForHeight_)) return;
  Stretch();
}

Routine UIPanelStretch::StretchWhenFilled() {
  co_await EndOfFrame{};
  Stretch();
}

bool UIPanelStretch::Stretch() {
  auto* panel = node().GetComponent<RectTransform>();
  auto* grid = node().GetComponent<GridLayoutGroup>();
  const std::vector<const Node*> children = Held(node());
  if (!panel || !grid || children.empty()) return false;
  // Rectangles follow their anchors only when the canvas is laid out: measure the current ones,
  // with the grid still off, so the first child has its own size.
  if (Engine* e = engine(); e && e->eventSystem) e->eventSystem->Layout();
  auto* first = children.front()->GetComponent<RectTransform>();
  if (!first) return false;
  const float n = static_cast<float>(children.size());
  const Rect c = first->rect, p = panel->rect;
  if (grid->startAxis == GridLayoutGroup::Axis::Horizontal) {
    grid->cellSize = Vec2{c.width, p.height};
    SetLaidOutSize(*panel, n * c.width + (n - 1) * grid->spacing.x + grid->paddingLeft + grid->paddingRight, p.height);
  } else {
    grid->cellSize = Vec2{p.width, c.height};
    SetLaidOutSize(*panel, p.width, n * c.height + (n - 1) * grid->spacing.y + grid->paddingTop + grid->paddingBottom);
  }
  if (maxCellSizeX > 0 && grid->cellSize.x > static_cast<float>(maxCellSizeX)) grid->cellSize.x = static_cast<float>(maxCellSizeX);
  if (maxCellSizeY > 0 && grid->cellSize.y > static_cast<float>(maxCellSizeY)) grid->cellSize.y = static_cast<float>(maxCellSizeY);
  grid->SetEnabled(true);
  sized_ = true;
  if (Engine* e = engine()) {
    sizedForWidth_ = e->screenWidth;
    sizedForHeight_ = e->screenHeight;
  }
  return true;
}

void BannerAdjuster::Awake() {
  myRect = node().GetComponent<RectTransform>();
  myAnim = node().GetComponent<Animator>();
}

void BannerAdjuster::OnEnable() {
  AdvertService::onBannerShowed.Add(this, [this] { Shift(); });
  // A node hidden when the banner came up missed its event: it shifts when shown again.
  if (started_) Shift();
}

void BannerAdjuster::OnDisable() { AdvertService::onBannerShowed.Remove(this); }

void BannerAdjuster::Start() {
  started_ = true;
  Shift();
}

void BannerAdjuster::Shift() {
  if (!BannerShowing() || moved) return;
  Apply();
  moved = true;
}

// Up is towards smaller y on the canvas.
void BannerAdjuster::Apply() {
  if (!myRect) return;  // only layout rectangles take part in the canvas layout
  if (changePosition) {
    myRect->anchoredPosition.y -= static_cast<float>(amount);
  } else {
    myRect->sizeDelta.y -= static_cast<float>(amount);
  }
}

void BannerAdjuster::Resize() {
  if (isActiveAndEnabled()) StartRoutine(ResizeAfterAnimation());
}

Routine BannerAdjuster::ResizeAfterAnimation() {
  while (myAnim && myAnim->IsPlaying()) co_await NextFrame{};
  if (BannerShowing()) Apply();
}

void JoystickLayout::Start() {
  if (!joystick) return;
  down_ = joystick->GetComponent<PointerDownHandler>();
  up_ = joystick->GetComponent<PointerUpHandler>();
  drag_ = joystick->GetComponent<DragHandler>();
}

void JoystickLayout::OnPointerDown(const PointerEventData& data) {
  if (down_ && Reachable()) down_->OnPointerDown(data);
}

void JoystickLayout::OnPointerUp(const PointerEventData& data) {
  if (up_ && Reachable()) up_->OnPointerUp(data);
}

void JoystickLayout::OnDrag(const PointerEventData& data) {
  if (drag_ && Reachable()) drag_->OnDrag(data);
}

}  // namespace brawlnova
