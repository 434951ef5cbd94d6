#include "draw_list/draw_list_builder.h"

#include <algorithm>
#include <cmath>

#include "progression/character_info.h"
#include "framework/fight/fight.h"
#include "framework/stock/battle_gui.h"
#include "platform/engine/engine.h"
#include "platform/ui/event_system.h"
#include "platform/ui/widgets.h"
#include "shops/character_selection_control.h"
#include "shops/model_preview_caption.h"

namespace brawlnova {

namespace {

constexpr float kLineSpacing = 1.18f;
constexpr float kMinTextSize = 7;
const std::string kButtonPicture = "button";
// Room the camera keeps beside a fighter's feet, in stage units: a standing one's
// reach, a knocked-down one's length behind it; and how far beyond a wall the view may go.
constexpr float kStandingReach = 0.8f;
constexpr float kLyingReach = 2.6f;
constexpr float kWallView = 0.8f;
// Seconds of one round of a previewed move: struck, held, back to the guard, a rest.
constexpr double kPreviewLoop = 1.6;

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

// Alpha is blended like the other channels, so a caller that wants to keep it passes the same
// alpha in both colours. t is not clamped and has to lie within 0 to 1.
DrawColor Mix(DrawColor a, DrawColor b, float t) {
  const auto m = [t](std::uint8_t x, std::uint8_t y) {
    return static_cast<std::uint8_t>(std::lround(static_cast<float>(x) + (static_cast<float>(y) - static_cast<float>(x)) * t));
  };
  return DrawColor{m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

// Scales the alpha already there rather than replacing it: 200 at 0.5 becomes 100.
DrawColor WithAlpha(DrawColor c, float alpha) {
  c.a = static_cast<std::uint8_t>(std::lround(static_cast<float>(c.a) * std::clamp(alpha, 0.0f, 1.0f)));
  return c;
}

// Length of a UTF-8 character judged from its lead byte. A stray continuation byte counts as 1, so
// loops that step by this length always move on. In truncated text the length can reach past the
// end, which callers have to allow for.
size_t CharLength(unsigned char c) { return c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1; }

// Takes channels from 0 to 1; the weights add up to 1, so white gives 1.
float Luminance(float r, float g, float b) { return 0.2126f * r + 0.7152f * g + 0.0722f * b; }

// Relative luminance and contrast ratio as WCAG defines them (sRGB channels 0..255).
double RelativeLuminance(DrawColor c) {
  const auto channel = [](std::uint8_t v) {
    const double s = v / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

double ContrastRatio(DrawColor a, DrawColor b) {
  const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What labels need against their ground: WCAG AA's 4.5:1, with a little room.
constexpr double kLegibleContrast = 4.8;
// The button picture's gloss lightens the top of the face by about this much white.
constexpr float kGloss = 0.2f;

// A button face darkened (under a light label) or lightened (under a dark one), as little
// as it takes, until the label reads on the face and on its gloss.
DrawColor LegibleFace(DrawColor face, DrawColor label) {
  const bool lightLabel = RelativeLuminance(label) >= 0.18;
  const DrawColor towards = lightLabel ? DrawColor{0, 0, 0, face.a} : DrawColor{255, 255, 255, face.a};
  const auto reads = [&label](DrawColor f) {
    return ContrastRatio(label, f) >= kLegibleContrast &&
           ContrastRatio(label, Mix(f, DrawColor{255, 255, 255, f.a}, kGloss)) >= kLegibleContrast;
  };
  DrawColor adjusted = face;
  for (int step = 0; step < 40 && !reads(adjusted); ++step) adjusted = Mix(adjusted, towards, 0.06f);
  return adjusted;
}

// The colour of a control's first label, if it has one.
const Text* LabelOf(const Node& node) {
  for (const auto& child : node.children()) {
    if (!child->activeSelf()) continue;
    if (auto* text = child->GetComponent<Text>(); text && !text->text.empty()) return text;
  }
  return nullptr;
}

// Rectangles that do not meet give a zero width or height, never a negative one; Push relies on
// that to drop hidden items.
DrawRect Intersect(const DrawRect& a, const DrawRect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.right(), b.right()), y1 = std::min(a.bottom(), b.bottom());
  return DrawRect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// A black image with no sprite that is not a control. DrawImage paints it as a square-cornered
// box, without the rounding it gives other plain images.
bool IsFade(const Image& image, const Node& node) {
  return image.sprite.empty() && image.color.r == 0 && image.color.g == 0 && image.color.b == 0 &&
         !node.GetComponent<Selectable>();
}

Shape LineShape(DrawPoint a, DrawPoint b, float width, DrawColor color) {
  Shape s;
  s.kind = Shape::Kind::Line;
  s.points = {a, b};
  s.width = width;
  s.color = color;
  return s;
}

Shape CircleShape(DrawPoint c, float r, DrawColor color) {
  Shape s;
  s.kind = Shape::Kind::Circle;
  s.center = c;
  s.radius = r;
  s.color = color;
  return s;
}

// A star of `points` spikes: a spark.
Shape StarShape(DrawPoint c, float outer, float inner, int points, float turn, DrawColor color) {
  Shape s;
  s.kind = Shape::Kind::Polygon;
  s.color = color;
  // The centre comes first because polygons are star-shaped about their first point.
  s.points.push_back(c);
  // Running to points * 2 inclusive repeats the first rim point and closes the outline: 8 spikes
  // give 17 rim points after the centre.
  for (int i = 0; i <= points * 2; ++i) {
    // Half a spike per step, 22.5 degrees for 8 spikes, with even steps on the outer radius and
    // odd ones on the inner.
    const float a = turn + static_cast<float>(i) * 3.14159265f / static_cast<float>(points);
    const float r = i % 2 == 0 ? outer : inner;
    s.points.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
  }
  return s;
}

}  // namespace

DrawColor ToDrawColor(float r, float g, float b, float a) { return DrawColor{Byte(r), Byte(g), Byte(b), Byte(a)}; }

// Estimates a width without a font by adding up a rough share of the size for each character.
// "Will" at size 10 gives 9 + 3.2 + 3.2 + 3.2 = 18.6, and 7% more in bold. Characters beyond ASCII
// count 0.62 each.
float ApproximateTextWidth(const std::string& utf8, float size, bool bold) {
  float width = 0;
  for (size_t i = 0; i < utf8.size();) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    const size_t len = CharLength(c);
    // Narrow and wide letters of a sans-serif face, roughly.
    float w = 0.62f;
    if (len == 1) {
      if (c == ' ' || c == 'i' || c == 'l' || c == 'j' || c == '.' || c == ',' || c == ':' || c == '!' || c == '|' ||
          c == '\'')
        w = 0.32f;
      else if (c == 'M' || c == 'W' || c == 'm' || c == 'w') w = 0.9f;
      else if (c >= 'A' && c <= 'Z') w = 0.7f;
    }
    width += w * size * (bold ? 1.07f : 1.0f);
    i += len;
  }
  return width;
}

DrawListBuilder::DrawListBuilder(const PictureBook& book, TextMeasure measure)
    : book_(book), measure_(std::move(measure)) {}

// Splits at line breaks first, then cuts each piece until its remainder fits. Blank lines are
// kept, and empty text still gives one empty line, so the result is never empty.
std::vector<std::string> DrawListBuilder::Wrap(const std::string& text, float size, bool bold, float width) const {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    const size_t end = text.find('\n', start);
    std::string rest = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    while (!rest.empty() && measure_(rest, size, bold) > width) {
      // The longest head that fits, cut at a space when there is one.
      size_t fit = 0, lastSpace = std::string::npos;
      for (size_t i = 0; i < rest.size();) {
        const size_t next = i + CharLength(static_cast<unsigned char>(rest[i]));
        // The whole head is measured again each time rather than adding up characters, so the
        // measure sees the text exactly as it will be drawn.
        if (measure_(rest.substr(0, next), size, bold) > width) break;
        if (rest[i] == ' ') lastSpace = i;
        fit = next;
        i = next;
      }
      // At least one character is taken even when it is wider than the line; otherwise the
      // remainder would never shrink and the loop would not end.
      if (fit == 0) fit = CharLength(static_cast<unsigned char>(rest[0]));
      size_t cut = fit, skip = fit;
      // With "red fox" and room for "red fo", fit is 6 and the last space is at 3, so "red" is cut
      // off and "fox" remains, the space itself being dropped. A space at position 0 is ignored,
      // as cutting there would give an empty line.
      if (fit < rest.size() && lastSpace != std::string::npos && lastSpace > 0) {
        cut = lastSpace;
        skip = lastSpace + 1;
      }
      lines.push_back(rest.substr(0, cut));
      // The limit matters when a truncated character makes skip larger than the text; substr would
      // throw on a start past the end.
      rest = rest.substr(std::min(rest.size(), skip));
    }
    lines.push_back(rest);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

// With a clip, an item wholly outside it, or one without area, is dropped. Others keep their full
// rect and carry a copy of the clip, so the caller's rectangle need not outlive the call.
void DrawListBuilder::Push(DrawItem item, const DrawRect* clip, DrawList& out) const {
  if (clip) {
    item.clipped = true;
    item.clip = *clip;
    if (Intersect(item.rect, *clip).w <= 0 || Intersect(item.rect, *clip).h <= 0) return;
  }
  out.items.push_back(std::move(item));
}

void DrawListBuilder::Build(Engine& engine, float width, float height, double seconds, DrawList& out) {
  out.items.clear();
  hits_.clear();
  out.width = width;
  out.height = height;
  fightNode_ = nullptr;
  seconds_ = std::clamp(seconds, 0.0, 0.25);
  time_ += seconds_;
  engine.screenWidth = width;
  engine.screenHeight = height;
  BattleGUI* gui = CurrentBattleGUI();
  if (!gui || gui->fight() != fight_) {
    fight_ = gui ? gui->fight() : nullptr;
    figures_ = {};
    sparks_.clear();
    shake_ = 0;
    camera_ = -1;
    zoom_ = 1;
    lastHitSteps_ = 0;
    lastLife_ = {-1, -1};
  }
  std::vector<Canvas*> canvases = CanvasesInDrawOrder(engine.sceneRoot());
  for (Canvas* c : CanvasesInDrawOrder(engine.persistentRoot())) canvases.push_back(c);
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  for (Canvas* canvas : canvases) {
    LayoutCanvas(*canvas, width, height);
    DrawNode(canvas->node(), canvas->scale, nullptr, out);
  }
}

void DrawListBuilder::DrawNode(const Node& node, float scale, const DrawRect* clip, DrawList& out) {
  if (!node.activeSelf() || node.destroying()) return;
  auto* rt = node.GetComponent<RectTransform>();
  DrawRect box = clip ? *clip : DrawRect{0, 0, out.width, out.height};
  if (auto* canvas = node.GetComponent<Canvas>()) {
    box = DrawRect{canvas->rect.x * scale, canvas->rect.y * scale, canvas->rect.width * scale, canvas->rect.height * scale};
  }
  if (rt) box = DrawRect{rt->rect.x * scale, rt->rect.y * scale, rt->rect.width * scale, rt->rect.height * scale};

  if (auto* gui = node.GetComponent<BattleGUI>(); gui && gui->fight() && gui->isActiveAndEnabled()) {
    // The fighters stand in the arena's box; the stage fills the whole screen behind the HUD.
    DrawRect arena = box;
    bool hasArena = false;
    if (gui->arenaView) {
      if (auto* art = gui->arenaView->node().GetComponent<RectTransform>()) {
        arena = DrawRect{art->rect.x * scale, art->rect.y * scale, art->rect.width * scale, art->rect.height * scale};
        hasArena = arena.h > 0;
      }
    }
    DrawFight(*gui, box, hasArena ? &arena : nullptr, out);
    fightNode_ = &node;
    stageTop_ = hasArena ? arena.y : box.y + box.h * 0.25f;
  }
  // A model is drawn where an anchor gives it a place: not in one too small to stand in
  // (the selection's stat panel), nor over a whole screen when it has no anchor.
  if (node.GetComponent<PreviewModel>() && box.h >= out.height * 0.12f && box.h <= out.height * 0.6f)
    DrawPreview(node, box, out);
  if (auto* image = node.GetComponent<Image>(); image && image->isActiveAndEnabled() && image->color.a > 0.004f) {
    DrawImage(node, box, scale, clip, out);
  }
  if (auto* raw = node.GetComponent<RawImage>(); raw && raw->isActiveAndEnabled() && raw->texture &&
                                                 raw->texture->width > 0 && raw->texture->height > 0) {
    // In proportion, centred in the node's box.
    const float w = static_cast<float>(raw->texture->width), h = static_cast<float>(raw->texture->height);
    const float fit = std::min(box.w / w, box.h / h);
    DrawItem item;
    item.kind = DrawItem::Kind::Pixels;
    item.rect = {box.x + (box.w - w * fit) / 2, box.y + (box.h - h * fit) / 2, w * fit, h * fit};
    item.color = ToDrawColor(raw->color.r, raw->color.g, raw->color.b, raw->color.a);
    item.pixels = raw->texture;
    item.node = &node;
    Push(item, clip, out);
  }
  const Selectable* selectable = node.GetComponent<Selectable>();
  const bool lit = selectable && selectable->highlighted();
  if (auto* toggle = node.GetComponent<Toggle>(); toggle && toggle->isActiveAndEnabled()) {
    const float side = std::min(box.h * 0.7f, 34 * scale);
    DrawItem check;
    check.kind = DrawItem::Kind::Box;
    check.rect = {box.x + 6 * scale, box.y + (box.h - side) / 2, side, side};
    check.color = toggle->isOn ? DrawColor{60, 200, 110, 255} : DrawColor{40, 44, 52, 255};
    check.border = {220, 220, 220, 255};
    check.borderWidth = std::max(1.0f, 2 * scale);
    check.radius = side * 0.2f;
    check.node = &node;
    if (lit) check.color = Mix(check.color, DrawColor{255, 255, 255, 255}, 0.25f);
    Push(check, clip, out);
    if (lit) {
      // Highlighted as a button is: the thick yellow ring around the box.
      DrawItem ring;
      ring.kind = DrawItem::Kind::Box;
      const DrawRect& r = check.rect;
      ring.rect = {r.x - 4 * scale, r.y - 4 * scale, r.w + 8 * scale, r.h + 8 * scale};
      ring.color = {0, 0, 0, 0};
      ring.border = {255, 214, 64, 255};
      ring.borderWidth = std::max(2.0f, 4 * scale);
      ring.radius = check.radius + 4 * scale;
      Push(ring, clip, out);
    }
    if (toggle->isOn) {
      DrawItem mark;
      mark.kind = DrawItem::Kind::Figure;
      mark.rect = check.rect;
      const DrawRect& r = check.rect;
      const float w = std::max(2.0f, side * 0.14f);
      mark.figure = {LineShape({r.x + r.w * 0.22f, r.y + r.h * 0.52f}, {r.x + r.w * 0.42f, r.y + r.h * 0.74f}, w, {255, 255, 255, 255}),
                     LineShape({r.x + r.w * 0.42f, r.y + r.h * 0.74f}, {r.x + r.w * 0.8f, r.y + r.h * 0.28f}, w, {255, 255, 255, 255})};
      Push(mark, clip, out);
    }
  }
  if (auto* slider = node.GetComponent<Slider>(); slider && slider->isActiveAndEnabled()) {
    const float trackH = std::max(4.0f, box.h * 0.22f);
    DrawItem track;
    track.kind = DrawItem::Kind::Box;
    track.rect = {box.x, box.y + (box.h - trackH) / 2, box.w, trackH};
    track.color = {40, 44, 52, 255};
    track.radius = trackH / 2;
    track.node = &node;
    Push(track, clip, out);
    DrawItem filled = track;
    filled.rect.w = box.w * slider->normalizedValue();
    filled.color = slider->interactable ? DrawColor{70, 150, 240, 255} : DrawColor{110, 110, 110, 255};
    Push(filled, clip, out);
    DrawItem knob;
    knob.kind = DrawItem::Kind::Figure;
    const float r = std::max(6.0f, box.h * 0.32f);
    knob.rect = {box.x + filled.rect.w - r, box.y + box.h / 2 - r, 2 * r, 2 * r};
    knob.figure = {CircleShape({box.x + filled.rect.w, box.y + box.h / 2}, r, lit ? DrawColor{255, 214, 64, 255} : DrawColor{235, 235, 235, 255})};
    Push(knob, clip, out);
    if (lit) {
      // Highlighted as a button is: the thick yellow ring, round the track and its knob.
      DrawItem ring;
      ring.kind = DrawItem::Kind::Box;
      const float pad = r + 2 * scale;
      ring.rect = {box.x - pad, box.y + box.h / 2 - pad, box.w + 2 * pad, 2 * pad};
      ring.color = {0, 0, 0, 0};
      ring.border = {255, 214, 64, 255};
      ring.borderWidth = std::max(2.0f, 4 * scale);
      ring.radius = pad;
      ring.node = &node;
      Push(ring, clip, out);
    }
  }
  if (auto* text = node.GetComponent<Text>(); text && text->isActiveAndEnabled() && !text->text.empty()) {
    const BattleGUI* fight = CurrentBattleGUI();
    if (fight && fight->messageText == text) {
      DrawCall(*text, box, scale, out);
    } else {
      DrawText(node, box, scale, clip, out);
    }
  }
  DrawRect childClip;
  const DrawRect* next = clip;
  if (node.GetComponent<ScrollRect>()) {
    childClip = clip ? Intersect(*clip, box) : box;
    next = &childClip;
  }
  for (const auto& child : node.children()) DrawNode(*child, scale, next, out);
}

void DrawListBuilder::DrawImage(const Node& node, const DrawRect& box, float scale, const DrawRect* clip, DrawList& out) {
  const Image& image = *node.GetComponent<Image>();
  const Selectable* selectable = node.GetComponent<Selectable>();
  DrawColor tint = ToDrawColor(image.color.r, image.color.g, image.color.b, image.color.a);
  DrawItem item;
  item.rect = box;
  item.node = &node;
  if (IsFade(image, node)) {
    item.kind = DrawItem::Kind::Box;
    item.color = tint;
    Push(item, clip, out);
    return;
  }
  if (selectable) {
    if (!selectable->interactable) {
      // A control that cannot be used: greyed and faded.
      const std::uint8_t grey = static_cast<std::uint8_t>((tint.r + tint.g + tint.b) / 3);
      tint = WithAlpha(Mix(tint, DrawColor{grey, grey, grey, tint.a}, 0.75f), 0.55f);
    } else if (selectable->highlighted()) {
      tint = Mix(tint, DrawColor{255, 255, 255, tint.a}, 0.25f);
    }
  }
  // A button's face is dark enough for its light label to read (faces of pictures keep theirs).
  if (selectable && selectable->interactable && (image.sprite.empty() || image.sprite == kButtonPicture)) {
    if (const Text* label = LabelOf(node)) {
      DrawColor ink = ToDrawColor(label->color.r, label->color.g, label->color.b, 1);
      // As the label is drawn: a light label on a light face turns dark.
      if (Luminance(image.color.r, image.color.g, image.color.b) > 0.7f && Luminance(label->color.r, label->color.g, label->color.b) > 0.6f) {
        ink = DrawColor{28, 32, 40, 255};
      }
      tint = LegibleFace(tint, ink);
    }
  }
  // A control without a sprite of its own is drawn as a button.
  const std::string& sprite = image.sprite.empty() && selectable ? kButtonPicture : image.sprite;
  const std::vector<Shape>* shapes = sprite.empty() ? nullptr : book_.Find(sprite);
  const bool filled = image.type == Image::Type::Filled;
  if (shapes) {
    item.kind = DrawItem::Kind::Picture;
    item.picture = sprite;
    item.shapes = shapes;
    item.color = tint;
    item.fill = filled ? image.fillAmount : 1.0f;
    Push(item, clip, out);
  } else {
    // A plain tinted box; a filled one is a bar cut at its fill fraction.
    item.kind = DrawItem::Kind::Box;
    item.color = tint;
    item.radius = std::min(box.h, box.w) * (filled ? 0.5f : 0.08f);
    if (filled) {
      // A bar shows its whole length as a dim track, so a short fill reads as short.
      DrawItem track = item;
      track.color = DrawColor{36, 42, 52, static_cast<std::uint8_t>(std::min<int>(tint.a, 230))};
      track.border = DrawColor{90, 98, 112, track.color.a};
      track.borderWidth = std::max(1.0f, scale);
      track.node = nullptr;
      bool inFight = false;
      for (const Node* n = &node; n && !inFight; n = n->parent()) inFight = n->GetComponent<BattleGUI>() != nullptr;
      if (track.rect.w > 2 && !inFight) Push(track, clip, out);
      item.rect.w = box.w * std::clamp(image.fillAmount, 0.0f, 1.0f);
    }
    if (!image.sprite.empty()) {
      // A sprite the picture book does not know: outlined so it stands out.
      item.border = DrawColor{255, 0, 255, 255};
      item.borderWidth = std::max(1.0f, scale * 2);
    }
    if (item.rect.w > 0.5f) Push(item, clip, out);
    if (filled && item.rect.w > 2) {
      // A highlight along the top of the bar.
      DrawItem gloss = item;
      gloss.rect.h = box.h * 0.35f;
      gloss.rect.y = box.y + box.h * 0.12f;
      gloss.rect.x += box.h * 0.2f;
      gloss.rect.w = std::max(0.0f, gloss.rect.w - box.h * 0.4f);
      gloss.color = DrawColor{255, 255, 255, 60};
      gloss.border = {};
      gloss.borderWidth = 0;
      gloss.node = nullptr;
      if (gloss.rect.w > 0) Push(gloss, clip, out);
    }
  }
  if (selectable && selectable->highlighted()) {
    DrawItem ring;
    ring.kind = DrawItem::Kind::Box;
    ring.rect = {box.x - 3 * scale, box.y - 3 * scale, box.w + 6 * scale, box.h + 6 * scale};
    ring.color = {0, 0, 0, 0};
    ring.border = {255, 214, 64, 255};
    ring.borderWidth = std::max(2.0f, 4 * scale);
    ring.radius = std::min(box.w, box.h) * 0.22f;
    Push(ring, clip, out);
  }
}

void DrawListBuilder::DrawText(const Node& node, const DrawRect& box, float scale, const DrawRect* clip, DrawList& out) {
  const Text& text = *node.GetComponent<Text>();
  const Node* parent = node.parent();
  const Selectable* owner = parent ? parent->GetComponent<Selectable>() : nullptr;
  const Selectable* self = node.GetComponent<Selectable>();
  const bool bold = (text.font && text.font->name == "Title") || owner != nullptr;
  // Labels of controls keep a margin inside the control.
  const float pad = owner || self ? std::min(box.w * 0.06f, 10 * scale) : 0;
  const float width = std::max(1.0f, box.w - 2 * pad);
  const float height = std::max(1.0f, box.h);
  float size = std::max(kMinTextSize, static_cast<float>(text.fontSize) * scale);
  std::vector<std::string> lines;
  // Best fit: the largest size up to the label's own whose lines fit the box.
  while (true) {
    lines = Wrap(text.text, size, bold, width);
    float widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, measure_(line, size, bold));
    const float tall = static_cast<float>(lines.size()) * size * kLineSpacing;
    if ((tall <= height + 0.5f && widest <= width + 0.5f) || size <= kMinTextSize) break;
    size = std::max(kMinTextSize, size * 0.9f);
  }
  const float lineH = size * kLineSpacing;
  // Lines that still do not fit the height are left out rather than spilled.
  const size_t room = std::max<size_t>(1, static_cast<size_t>(std::floor((height + 0.5f) / lineH)));
  if (lines.size() > room) lines.resize(room);
  DrawColor color = ToDrawColor(text.color.r, text.color.g, text.color.b, text.color.a);
  // A light label on a light button turns dark, so it can be read (a picture keeps its own colours).
  const Image* face = owner ? parent->GetComponent<Image>() : nullptr;
  if (face && (face->sprite.empty() || face->sprite == kButtonPicture) && Luminance(face->color.r, face->color.g, face->color.b) > 0.7f &&
      Luminance(text.color.r, text.color.g, text.color.b) > 0.6f) {
    color = DrawColor{28, 32, 40, color.a};
  }
  if ((owner && !owner->interactable) || (self && !self->interactable)) color = WithAlpha(color, 0.5f);
  const float top = box.y + (height - static_cast<float>(lines.size()) * lineH) / 2;
  // A name over a picture (a portrait in the kit's colours) sits on a dark plate, so a
  // white kit or a bright one never swallows it; so does a fight's text over the stage
  // below the HUD band (training's readouts, the key legend), on a light sky or sand.
  const bool onPicture = face && !face->sprite.empty() && face->sprite != kButtonPicture && book_.Find(face->sprite);
  bool onStage = false;
  if (fightNode_ && !owner && !self && box.y >= stageTop_ - 0.5f) {
    for (const Node* n = parent; n && !onStage; n = n->parent()) onStage = n == fightNode_;
  }
  if (onPicture || onStage) {
    float widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, std::min(width, measure_(line, size, bold)));
    DrawItem plate;
    plate.kind = DrawItem::Kind::Box;
    float px = box.x + pad;
    if (text.alignment == TextAlignment::Center) px += (width - widest) / 2;
    if (text.alignment == TextAlignment::Right) px += width - widest;
    plate.rect = {px - size * 0.25f, top, widest + size * 0.5f, lineH * static_cast<float>(lines.size())};
    plate.color = {8, 12, 20, 215};
    plate.radius = size * 0.25f;
    Push(plate, clip, out);
  }
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    const float w = std::min(width, measure_(lines[i], size, bold));
    float x = box.x + pad;
    if (text.alignment == TextAlignment::Center) x += (width - w) / 2;
    if (text.alignment == TextAlignment::Right) x += width - w;
    DrawItem item;
    item.kind = DrawItem::Kind::Text;
    item.rect = {x, top + static_cast<float>(i) * lineH, w, lineH};
    item.text = lines[i];
    item.textSize = size;
    item.bold = bold;
    item.color = color;
    item.node = &node;
    Push(item, clip, out);
  }
}

// The fight's call ("Round 1", "Fight!", "K.O.", who won): large, over the top of
// the arena, on a dark plate so it reads on any sky.
void DrawListBuilder::DrawCall(const Text& text, const DrawRect& box, float scale, DrawList& out) {
  std::vector<std::string> lines;
  for (size_t start = 0; start <= text.text.size();) {
    const size_t end = text.text.find('\n', start);
    lines.push_back(text.text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  // As large as the box holds, up to twice the label's own size.
  float size = static_cast<float>(text.fontSize) * scale * 2.0f;
  size = std::min(size, box.h / (kLineSpacing * static_cast<float>(lines.size())));
  float widest = 0;
  for (const std::string& line : lines) widest = std::max(widest, measure_(line, size, true));
  if (widest > box.w * 0.9f) size *= box.w * 0.9f / widest;
  widest = 0;
  for (const std::string& line : lines) widest = std::max(widest, measure_(line, size, true));
  const float lineH = size * kLineSpacing;
  DrawItem plate;
  plate.kind = DrawItem::Kind::Box;
  const float top = box.y + (box.h - lineH * static_cast<float>(lines.size())) / 2;
  plate.rect = {box.x + (box.w - widest) / 2 - size * 0.5f, top, widest + size, lineH * static_cast<float>(lines.size())};
  plate.color = {8, 12, 20, 170};
  plate.radius = size * 0.3f;
  out.items.push_back(plate);
  for (size_t i = 0; i < lines.size(); ++i) {
    const float w = measure_(lines[i], size, true);
    DrawItem item;
    item.kind = DrawItem::Kind::Text;
    item.rect = {box.x + (box.w - w) / 2, top + static_cast<float>(i) * lineH, w, lineH};
    item.text = lines[i];
    item.textSize = size;
    item.bold = true;
    item.color = {255, 214, 64, 255};
    item.node = &text.node();
    out.items.push_back(std::move(item));
  }
}

void DrawListBuilder::DrawPreview(const Node& node, const DrawRect& box, DrawList& out) {
  const auto* model = node.GetComponent<PreviewModel>();
  FighterKit kit = book_.KitForModel(model->model);
  if (const auto* mesh = node.GetComponent<SkinnedMesh>()) {
    for (const std::string& material : mesh->materials) book_.Wear(kit, model->model, material);
  }
  // The preview stands in its anchor's box, facing the middle of the screen.
  const int facing = box.x + box.w / 2 < out.width / 2 ? 1 : -1;
  Pose pose = KeyPose("idle");
  const MoveInfo* move = PreviewedMove(*model);
  // As tall as the box allows, and narrow enough that the move's widest reach stays in it.
  float height = std::min(box.h * 0.95f, box.w * 2.4f);
  const float footX = box.x + box.w / 2;
  const Pose& widest = move ? KeyPose(book_.PoseOf(move->moveName, move->gaugeUsage > 0)) : pose;
  float reach = 0;
  for (const Shape& s : FigureShapes(widest, kit, footX, box.bottom(), height, facing)) {
    const float grow = s.kind == Shape::Kind::Line ? s.width / 2 : 0;
    if (s.kind == Shape::Kind::Circle) reach = std::max(reach, std::abs(s.center.x - footX) + s.radius);
    if (s.kind == Shape::Kind::Rect) reach = std::max({reach, std::abs(s.rect.x - footX), std::abs(s.rect.right() - footX)});
    for (const DrawPoint& p : s.points) reach = std::max(reach, std::abs(p.x - footX) + grow);
  }
  if (reach > box.w * 0.48f) height *= box.w * 0.48f / reach;
  if (move) {
    // The previewed move over and over: struck, held a moment, back to the guard, a rest.
    const float t = static_cast<float>(std::fmod(time_, kPreviewLoop));
    const float in = std::clamp(t / 0.25f, 0.0f, 1.0f), out = std::clamp((t - 0.85f) / 0.3f, 0.0f, 1.0f);
    pose = Blend(KeyPose("guard"), KeyPose(book_.PoseOf(move->moveName, move->gaugeUsage > 0)), in * (1 - out));
  } else {
    const float bob = static_cast<float>(std::sin(time_ * 3.0 + box.x));
    pose[Pose::Drop] += 0.012f * bob;
    pose[Pose::FrontForearm] += 0.08f * bob;
  }
  // A lit stand behind the model, so a dark kit stands out from a dark screen.
  DrawItem stand;
  stand.kind = DrawItem::Kind::Box;
  stand.rect = box;
  stand.color = {78, 94, 118, 255};
  stand.radius = std::min(box.w, box.h) * 0.08f;
  stand.node = &node;
  out.items.push_back(stand);
  DrawItem shadow;
  shadow.kind = DrawItem::Kind::Box;
  shadow.rect = {box.x + box.w / 2 - height * 0.22f, box.bottom() - height * 0.04f, height * 0.44f, height * 0.05f};
  shadow.color = {0, 0, 0, 90};
  shadow.radius = height * 0.025f;
  out.items.push_back(shadow);
  DrawItem figure;
  figure.kind = DrawItem::Kind::Figure;
  figure.rect = {box.x + box.w / 2 - height * 0.3f, box.bottom() - height, height * 0.6f, height};
  figure.figure = FigureShapes(pose, kit, footX, box.bottom() - height * 0.02f, height, facing);
  figure.picture = "preview";
  figure.node = &node;
  out.items.push_back(std::move(figure));
}

void DrawListBuilder::DrawFight(const BattleGUI& gui, const DrawRect& box, const DrawRect* arena, DrawList& out) {
  const Fight& fight = *gui.fight();
  const FightState state = fight.State();
  const float dt = static_cast<float>(seconds_);

  // Hits: a fighter's life that dropped since the last frame is heard; a heavy
  // one or a knock-out also shakes the view. The spark bursts where the HUD says
  // the hit landed, on the fighter hit.
  const float stageW = std::max(1.0f, state.stageWidth);
  if (const ArenaView* view = gui.arenaView) {
    const ArenaHit& hit = view->hit;
    if (hit.attacker != 0 && hit.stepsLeft > lastHitSteps_) {
      sparks_.push_back(Spark{hit.x * stageW, hit.height, 0, hit.special ? 1.6f : hit.heavy ? 1.25f : 0.8f, hit.blocked});
    }
    lastHitSteps_ = hit.stepsLeft;
  }
  for (int i = 0; i < 2; ++i) {
    const FighterState& f = state.fighters[static_cast<size_t>(i)];
    const float life = f.life;
    if (lastLife_[static_cast<size_t>(i)] >= 0 && life < lastLife_[static_cast<size_t>(i)] - 0.01f) {
      const float damage = (lastLife_[static_cast<size_t>(i)] - life) / static_cast<float>(std::max(1, f.lifePoints));
      const bool blocked = f.action == FighterAction::BlockStun;
      const bool heavy = damage >= 0.1f || life <= 0;
      if (heavy) shake_ = 0.3f;
      hits_.push_back(Hit{blocked, heavy, life <= 0});
    }
    lastLife_[static_cast<size_t>(i)] = life;
  }
  shake_ = std::max(0.0f, shake_ - dt);

  // The camera follows the middle of the two fighters, the view scaled by height:
  // a fighter nearly fills the arena's height, or a third of the screen without one.
  // Both fighters stay whole in the view: it zooms out when they are far apart,
  // and a fighter knocked down (lying behind its feet) takes its length in.
  const bool decided = state.phase == FightPhase::RoundOver || state.phase == FightPhase::GameOver;
  float left = stageW, right = 0;
  for (const FighterState& f : state.fighters) {
    const bool lying = decided && f.life <= 0;
    const float back = lying ? kLyingReach : kStandingReach;
    left = std::min(left, f.x - (f.facing > 0 ? back : kStandingReach));
    right = std::max(right, f.x + (f.facing > 0 ? kStandingReach : back));
  }
  const float fullUnit = (arena ? arena->h * 0.88f : box.h * 0.33f) / 1.75f;  // pixels per arena unit
  const float wanted = std::min(1.0f, box.w / (fullUnit * (right - left)));
  zoom_ = camera_ < 0 || wanted < zoom_ ? wanted : zoom_ + (wanted - zoom_) * (1.0f - std::exp(-dt * 3.0f));
  const float unit = fullUnit * zoom_;
  const float visible = box.w / unit;
  // The walls show inside the view, a little in from its edges.
  const float lo = -kWallView, hi = stageW + kWallView;
  const float middle = (left + right) / 2;
  const float target = visible >= hi - lo ? stageW / 2 : std::clamp(middle, lo + visible / 2, hi - visible / 2);
  camera_ = camera_ < 0 ? target : camera_ + (target - camera_) * (1.0f - std::exp(-dt * 6.0f));
  // However far the camera lags, neither fighter leaves the picture.
  if (right - left <= visible) camera_ = std::clamp(camera_, right - visible / 2, left + visible / 2);
  const float amplitude = shake_ > 0 ? box.h * 0.012f * (shake_ / 0.3f) : 0;
  const float shakeX = amplitude * std::sin(static_cast<float>(time_) * 90.0f);
  const float shakeY = amplitude * std::cos(static_cast<float>(time_) * 77.0f);
  const float groundY = (arena ? arena->bottom() - arena->h * 0.04f : box.y + box.h * 0.64f) + shakeY;
  const auto screenX = [&](float x) { return box.x + box.w / 2 + (x - camera_) * unit + shakeX; };

  // The stage: its backdrop, the pitch and the walls at its ends.
  const StageOptions* stage = fight.Setup().stage;
  DrawItem backdrop;
  backdrop.rect = {box.x - box.w * 0.02f + shakeX, box.y - box.h * 0.02f + shakeY, box.w * 1.04f, box.h * 1.04f};
  if (const std::vector<Shape>* shapes = stage ? book_.StageBackdrop(stage->screenshot) : nullptr) {
    backdrop.kind = DrawItem::Kind::Picture;
    backdrop.picture = stage->screenshot;
    backdrop.shapes = shapes;
    backdrop.color = {255, 255, 255, 255};
  } else {
    backdrop.kind = DrawItem::Kind::Box;
    backdrop.color = {30, 60, 40, 255};
  }
  out.items.push_back(backdrop);
  DrawItem marks;
  marks.kind = DrawItem::Kind::Figure;
  marks.picture = "pitch";
  marks.rect = {box.x, groundY, box.w, box.h * 0.05f};
  for (int m = 0; m <= static_cast<int>(stageW); ++m) {
    const float x = screenX(static_cast<float>(m));
    if (x < box.x - 20 || x > box.right() + 20) continue;
    marks.figure.push_back(LineShape({x, groundY + 2}, {x - (x - (box.x + box.w / 2)) * 0.08f, groundY + box.h * 0.06f},
                                     std::max(1.0f, box.h * 0.004f), {255, 255, 255, 50}));
  }
  // A goal at each end of the pitch: posts, crossbar and net behind them.
  const float goalH = unit * 1.35f, goalD = unit * 0.55f, post = std::max(3.0f, unit * 0.06f);
  for (float wall : {0.0f, stageW}) {
    const float x = screenX(wall);
    const float back = x + (wall == 0 ? -goalD : goalD);
    const DrawColor net{235, 235, 235, 70};
    for (int n = 1; n <= 4; ++n) {
      const float y = groundY - goalH * static_cast<float>(n) / 5;
      marks.figure.push_back(LineShape({x, y}, {back, y + goalH * 0.08f}, std::max(1.0f, post * 0.3f), net));
      const float nx = x + (back - x) * static_cast<float>(n) / 4;
      marks.figure.push_back(LineShape({nx, groundY - goalH + goalH * 0.08f * static_cast<float>(n) / 4}, {nx, groundY},
                                       std::max(1.0f, post * 0.3f), net));
    }
    marks.figure.push_back(LineShape({x, groundY}, {x, groundY - goalH}, post, {245, 245, 245, 255}));
    marks.figure.push_back(LineShape({x, groundY - goalH}, {back, groundY - goalH + goalH * 0.08f}, post,
                                     {245, 245, 245, 255}));
  }
  out.items.push_back(std::move(marks));

  // The fighters: shadows, then the figures, the one attacking in front.
  std::array<int, 2> order{0, 1};
  if (state.fighters[0].action == FighterAction::Attacking && state.fighters[1].action != FighterAction::Attacking)
    order = {1, 0};
  const float height = unit * 1.75f;
  std::array<FighterKit, 2> kits{};
  for (size_t i = 0; i < 2; ++i) {
    if (const auto* character = dynamic_cast<const CharacterInfo*>(state.fighters[i].character)) {
      kits[i] = book_.KitFor(*character);
      if (i == 1) book_.AvoidClash(kits[1], character->characterModel, kits[0]);
    }
  }
  for (int i : order) {
    const FighterState& f = state.fighters[static_cast<size_t>(i)];
    const FighterState& other = state.fighters[static_cast<size_t>(1 - i)];
    const bool down = decided && f.life <= 0;
    const bool won = decided && !down && (other.life <= 0 || f.life > other.life);
    std::string movePose = "punch";
    if (f.move) movePose = book_.PoseOf(f.move->moveName, f.move->gaugeUsage > 0);
    const Pose& pose = figures_[static_cast<size_t>(i)].Advance(TargetPose(f, movePose, won, down, time_), dt);
    const FighterKit& kit = kits[static_cast<size_t>(i)];
    const float x = screenX(f.x);
    spots_[static_cast<size_t>(i)] = {x, groundY, height};
    DrawItem shadow;
    shadow.kind = DrawItem::Kind::Box;
    shadow.rect = {x - height * 0.2f, groundY - height * 0.02f, height * 0.4f, height * 0.05f};
    shadow.color = {0, 0, 0, 100};
    shadow.radius = height * 0.025f;
    out.items.push_back(shadow);
    DrawItem figure;
    figure.kind = DrawItem::Kind::Figure;
    figure.rect = {x - height * 0.5f, groundY - height, height, height};
    figure.figure = FigureShapes(pose, kit, x, groundY, height, f.facing);
    figure.picture = "fighter";
    out.items.push_back(std::move(figure));
  }

  // Sparks burst where the hit landed and fade.
  for (Spark& s : sparks_) s.age += dt;
  std::erase_if(sparks_, [](const Spark& s) { return s.age > 0.28f; });
  for (const Spark& s : sparks_) {
    const float t = s.age / 0.28f;
    const float r = height * 0.16f * s.size * (0.6f + t);
    const DrawPoint c{screenX(s.x), groundY - height * std::clamp(s.height, 0.05f, 0.95f)};
    DrawItem spark;
    spark.kind = DrawItem::Kind::Figure;
    spark.picture = "spark";
    spark.rect = {c.x - r, c.y - r, 2 * r, 2 * r};
    const float fade = 1.0f - t;
    const DrawColor outer = s.blocked ? DrawColor{120, 200, 255, 255} : DrawColor{255, 190, 40, 255};
    spark.figure = {StarShape(c, r, r * 0.38f, 8, t * 1.5f, WithAlpha(outer, fade)),
                    StarShape(c, r * 0.55f, r * 0.22f, 6, -t * 2.0f, WithAlpha(DrawColor{255, 255, 230, 255}, fade))};
    out.items.push_back(std::move(spark));
  }

  // A special combo that lands is named over the fight.
  if (gui.arenaView && gui.arenaView->hit.special && gui.arenaView->hit.stepsLeft > 0 && !gui.arenaView->hit.label.empty()) {
    const std::string& name = gui.arenaView->hit.label;
    const DrawRect area = arena ? *arena : box;
    float size = area.h * 0.14f;
    const float width = measure_(name, size, true);
    if (width > area.w * 0.9f) size *= area.w * 0.9f / width;
    DrawItem label;
    label.kind = DrawItem::Kind::Text;
    label.text = name;
    label.textSize = size;
    label.bold = true;
    label.color = {255, 214, 64, 255};
    const float w = measure_(name, size, true);
    label.rect = {area.x + (area.w - w) / 2, area.y + area.h * 0.02f, w, size * kLineSpacing};
    out.items.push_back(std::move(label));
  }

  // A dark band behind the HUD's names, bars and timer, so they read over any
  // stage's sky and floodlights.
  DrawItem band;
  band.kind = DrawItem::Kind::Box;
  band.rect = {box.x, box.y, box.w, (arena ? arena->y : box.y + box.h * 0.25f) - box.y};
  band.color = {6, 10, 18, 175};
  out.items.push_back(band);
}

}  // namespace brawlnova
