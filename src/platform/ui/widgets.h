#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/node.h"
#include "platform/picture.h"

namespace brawlnova {

struct Vec2 {
  float x = 0, y = 0;
  bool operator==(const Vec2&) const = default;
};

// A rectangle in canvas units, origin at the top left, y growing downwards.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  float centerX() const { return x + width / 2; }
  float centerY() const { return y + height / 2; }
  bool Contains(float px, float py) const { return px >= x && px < x + width && py >= y && py < y + height; }
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

// A font is known by identity; labels compare font pointers.
struct Font {
  std::string name;
};

// Placement of a node relative to its parent's rectangle: anchors and pivot are
// fractions of the parent (0,0 top left, 1,1 bottom right), the anchored position
// and size delta are canvas units. Layout fills `rect` every frame.
class RectTransform : public Component {
 public:
  Vec2 anchorMin{0, 0}, anchorMax{1, 1}, pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0}, sizeDelta{0, 0};
  Rect rect;  // computed

  // Places the rectangle from a parent rectangle.
  void Place(const Rect& parent);
};

// Gives a node built in code its rectangle: anchors, anchored position and size delta.
RectTransform* AddRect(Node& node, Vec2 anchorMin, Vec2 anchorMax, Vec2 position, Vec2 size);

// The root of a UI tree. Its rectangle is the screen in canvas units; with the
// scaler matching the height, the canvas is referenceHeight units high.
class Canvas : public Component {
 public:
  enum class RenderMode { Overlay, Camera };
  RenderMode renderMode = RenderMode::Overlay;
  int sortingOrder = 0;
  bool useScaler = true;
  float referenceWidth = 1280, referenceHeight = 720;
  float scale = 1;     // screen pixels per canvas unit
  Rect rect;           // computed

  void Fit(float screenWidth, float screenHeight);
};

enum class TextAlignment { Left, Center, Right };

class Text : public Component {
 public:
  std::string text;
  const Font* font = nullptr;
  Color color{1, 1, 1, 1};
  int fontSize = 24;
  TextAlignment alignment = TextAlignment::Center;
};

class Image : public Component {
 public:
  enum class Type { Simple, Filled };
  std::string sprite;  // the sprite's name; empty draws a plain tinted box
  Color color{1, 1, 1, 1};
  Type type = Type::Simple;
  float fillAmount = 1;  // 0..1, used when Filled (left to right)
  bool raycastTarget = false;
  // An opaque picture drawn over controls hides them from keys and taps (a panel on
  // top); a veil that only darkens the view, such as the fade, says false.
  bool hidesControls = true;
  void SetFill(float fraction) { fillAmount = fraction < 0 ? 0 : (fraction > 1 ? 1 : fraction); }
};

// A picture made at run time (a downloaded one), shown in the node's rectangle
// with its proportions kept; nothing while it has no texture.
class RawImage : public Component {
 public:
  std::shared_ptr<const Picture> texture;
  Color color{1, 1, 1, 1};
};

class EventSystem;

// A control that can be highlighted by keys or pad and activated.
class Selectable : public Component {
 public:
  bool interactable = true;
  // The control a page or panel highlights first, so Enter goes on with its main action.
  bool preferred = false;
  // Active, enabled and interactable: a candidate for navigation and clicks.
  bool IsSelectable() const { return isActiveAndEnabled() && interactable && !node().destroying(); }
  bool highlighted() const;
  // Confirm key or tap on the control.
  virtual void Submit() {}
  // Horizontal keys on a highlighted control; true when the control used them.
  virtual bool Adjust(int /*direction*/) { return false; }
  void OnDisable() override;
  void OnDestroy() override;
};

class Button : public Selectable {
 public:
  using Listener = std::function<void()>;
  void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }
  // Runs the listeners, in order, if the button is selectable.
  void Click();
  void Submit() override { Click(); }

 private:
  std::vector<Listener> listeners_;
};

class Toggle : public Selectable {
 public:
  using Listener = std::function<void(bool)>;
  bool isOn = false;
  void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  // Sets the value and tells the listeners when it changed.
  void SetIsOn(bool value);
  void Submit() override { SetIsOn(!isOn); }

 private:
  std::vector<Listener> listeners_;
};

class Slider : public Selectable {
 public:
  using Listener = std::function<void(float)>;
  float minValue = 0, maxValue = 1, value = 0;
  bool wholeNumbers = false;
  void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  void SetValue(float value);
  float normalizedValue() const { return maxValue > minValue ? (value - minValue) / (maxValue - minValue) : 0; }
  // Left and right move the value by a tenth of the range (one unit for whole numbers).
  bool Adjust(int direction) override;

 private:
  std::vector<Listener> listeners_;
};

// Places the active children in a grid of equal cells from the top left, row by
// row (start axis horizontal) or column by column (vertical). A disabled grid
// leaves its children where they are.
class GridLayoutGroup : public Component {
 public:
  enum class Axis { Horizontal, Vertical };
  Vec2 cellSize{100, 100}, spacing{0, 0};
  float paddingLeft = 0, paddingTop = 0, paddingRight = 0, paddingBottom = 0;
  Axis startAxis = Axis::Horizontal;
  int constraintCount = 0;  // cells per row (or per column); 0 fits as many as the room allows
  void Arrange(const Rect& own);
};

// A scrolling viewport: the content node moves inside the node's rectangle, which
// clips what is drawn. Normalized positions go from 0 (start) to 1 (end).
class ScrollRect : public Component {
 public:
  Node* content = nullptr;
  bool horizontal = true, vertical = true;
  float horizontalNormalizedPosition = 0, verticalNormalizedPosition = 0;
  void SetNormalizedPosition(float h, float v);
};

// Animation state of a UI element: bool flags and named clips with a length.
// Play starts a clip; the clip counts as playing until its length has passed.
class Animator : public Component {
 public:
  struct Clip {
    std::string name;
    float length = 0;
  };
  std::map<std::string, bool> flags;
  std::vector<Clip> clips;

  void SetBool(const std::string& name, bool value) { flags[name] = value; }
  bool GetBool(const std::string& name) const;
  bool HasClip(const std::string& name) const;
  // False (and nothing plays) for a clip the animator does not have.
  bool Play(const std::string& name);
  const std::string& currentClip() const { return current_; }
  bool IsPlaying() const { return !current_.empty() && elapsed_ < length_; }
  void Update() override;

 private:
  std::string current_;
  float length_ = 0;
  float elapsed_ = 0;
};

}  // namespace brawlnova
