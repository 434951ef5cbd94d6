#pragma once
#include "platform/ui/widgets.h"

namespace brawlnova {

// One pointer event as a handler sees it, in screen pixels: where the press began,
// where the pointer is now, and how far it moved since the last event.
struct PointerEventData {
  Vec2 pressPosition;
  Vec2 position;
  Vec2 delta;
  bool operator==(const PointerEventData&) const = default;
};

// Components that take presses, releases and drags of the area under their node.
// The press picks the topmost such component under the pointer (a control under it
// is tapped instead); its drags and its release go to that same component.
class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& data) = 0;
};

class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& data) = 0;
};

class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnDrag(const PointerEventData& data) = 0;
};

}  // namespace brawlnova
