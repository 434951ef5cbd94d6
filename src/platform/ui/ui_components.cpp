/*
 * Describes the UI component types to a template registry: their settings, defaults, value checks
 * and events. A ComponentBinder chain ties each named setting either to a member pointer or to a
 * small function that writes the value into the component. Settings that need their own reading,
 * such as the flag map, the clip list and the slider's value, go through Property with a reader
 * that gets a PropertyRead. Events go through Handlers, which pairs an argument kind with an
 * adapter that subscribes a bound call to the control's listeners.
 */
#include <algorithm>

#include "platform/ui/component_binder.h"

namespace brawlnova {

namespace {

// Hooks a control's value listeners to bound handlers that take the new value.
template <class Control, class Value>
auto ValueListener(HandlerArg::Kind kind, Value HandlerArg::*slot) {
  // The kind and the slot must describe the same member, as Bool with boolValue and Float with
  // floatValue do below. Both are captured by value, so the adapter stays usable after this
  // function has returned.
  return [kind, slot](Control& control, std::function<void(const HandlerArg&)> call) {
    // The control stores this listener beyond the adapter's own run, so it holds its own copy of
    // the call.
    control.AddListener([call, kind, slot](Value value) {
      HandlerArg arg;
      arg.kind = kind;
      arg.*slot = value;
      call(arg);
    });
  };
}

std::optional<std::map<std::string, bool>> ReadFlags(const PropertyRead& r) {
  // An absent setting gives nullopt rather than an empty map, which keeps "not given" apart from
  // "given with no entries".
  if (!r.Has()) return std::nullopt;
  std::map<std::string, bool> flags;
  const ConfigNode object = r.Setting();
  // Each key of the object is a flag name: {"open": true, "busy": false} gives open on and busy
  // off.
  for (const std::string& name : object.Keys()) flags[name] = object[name].AsBool();
  return flags;
}

std::optional<std::vector<Animator::Clip>> ReadClips(const PropertyRead& r) {
  if (!r.Has()) return std::nullopt;
  std::vector<Animator::Clip> clips;
  // The clips keep the order of the list. This matters for duplicate names, because Animator::Play
  // takes the first match.
  for (const ConfigNode& clip : r.props.Items(r.name)) {
    const std::string name = clip["name"].AsString();
    const float length = clip.Float("length", 0);
    // A missing length reads as 0 and passes. Such a clip can be started, but IsPlaying is false
    // at once, since 0 elapsed seconds are not less than 0.
    if (length < 0) clip["length"].Fail("expected 0 or more seconds");
    clips.push_back({name, length});
  }
  return clips;
}

}  // namespace

void RegisterUiComponents(TemplateRegistry& registry) {
  ComponentBinder<Canvas>(registry, "Canvas")
      .Int("sortingOrder", &Canvas::sortingOrder, 0)
      .Float("referenceWidth", &Canvas::referenceWidth, 1280)
      .Float("referenceHeight", &Canvas::referenceHeight, 720)
      .Choice("renderMode", &Canvas::renderMode, "overlay",
              {{"overlay", Canvas::RenderMode::Overlay}, {"camera", Canvas::RenderMode::Camera}});

  ComponentBinder<Text>(registry, "Text")
      .String("text", &Text::text, "")
      .Int("fontSize", &Text::fontSize, 24)
      .Colour("color", &Text::color)
      .Font("font", &Text::font)
      .Choice("alignment", &Text::alignment, "center",
              {{"left", TextAlignment::Left}, {"center", TextAlignment::Center}, {"right", TextAlignment::Right}});

  ComponentBinder<Image>(registry, "Image")
      .String("sprite", &Image::sprite, "")
      .Colour("color", &Image::color)
      .Choice("imageType", &Image::type, "simple", {{"simple", Image::Type::Simple}, {"filled", Image::Type::Filled}})
      .Fraction("fillAmount", &Image::fillAmount, 1)
      .Bool("raycastTarget", &Image::raycastTarget, false);

  // Entered by hand with no settings, only a lookup through GetComponent. Button, Toggle and
  // Slider name this entry as their base.
  registry.AddComponentType(
      {"Selectable", "", {}, nullptr, nullptr, {}, [](Node& n) -> Component* { return n.GetComponent<Selectable>(); }});

  // A click carries no value, so the adapter wraps the bound call in a listener without arguments
  // and hands it a default HandlerArg. The Click handler runs Button::Click, so it does nothing
  // while the button is not selectable.
  ComponentBinder<Button>(registry, "Button", "Selectable")
      .Bool("interactable", &Button::interactable, true)
      .Bool("preferred", &Button::preferred, false)
      .Handlers("onClick", HandlerArg::Kind::None,
                [](Button& b, std::function<void(const HandlerArg&)> call) { b.AddListener([call] { call(HandlerArg{}); }); })
      .Handler("Click", &Button::Click);

  ComponentBinder<Toggle>(registry, "Toggle", "Selectable")
      .Bool("interactable", &Toggle::interactable, true)
      .Bool("isOn", &Toggle::isOn, false)
      .Handlers("onValueChanged", HandlerArg::Kind::Bool,
                ValueListener<Toggle>(HandlerArg::Kind::Bool, &HandlerArg::boolValue));

  // The setter of value clamps against the slider's own bounds, so minValue and maxValue have to
  // be in place before it runs. With a range of 2 to 10, a slider with no value given starts at 2,
  // and a given 15 becomes 10. The setter writes the field directly, so no listener is told.
  ComponentBinder<Slider>(registry, "Slider", "Selectable")
      .Bool("interactable", &Slider::interactable, true)
      .Float("minValue", &Slider::minValue, 0)
      .Float("maxValue", &Slider::maxValue, 1,
             [](const float& hi, const PropertyRead& r) {
               // Equal bounds pass, and normalizedValue then gives 0. A maxValue of 3 with a
               // minValue of 5 gives the error text.
               return hi < r.Value<float>("minValue") ? std::string("expected at least minValue") : std::string();
             })
      // Starts at the minimum, and stays within the range.
      .Property<float>(
          "value", [](const PropertyRead& r) { return r.props.Float(r.name, r.Value<float>("minValue")); },
          [](Slider& s, float v) { s.value = std::clamp(v, s.minValue, s.maxValue); })
      .Bool("wholeNumbers", &Slider::wholeNumbers, false)
      .Handlers("onValueChanged", HandlerArg::Kind::Float,
                ValueListener<Slider>(HandlerArg::Kind::Float, &HandlerArg::floatValue));

  ComponentBinder<GridLayoutGroup>(registry, "GridLayoutGroup")
      .Vector2("cellSize", &GridLayoutGroup::cellSize)
      .Vector2("spacing", &GridLayoutGroup::spacing)
      .Vector2("padding",
               [](GridLayoutGroup& g, Vec2 v) {
                 // One setting fills two fields: (8, 12) gives 8 on the left and 12 at the top.
                 g.paddingLeft = v.x;
                 g.paddingTop = v.y;
               })
      .Vector2("paddingEnd",
               [](GridLayoutGroup& g, Vec2 v) {
                 g.paddingRight = v.x;
                 g.paddingBottom = v.y;
               })
      .Choice("startAxis", &GridLayoutGroup::startAxis, "horizontal",
              {{"horizontal", GridLayoutGroup::Axis::Horizontal}, {"vertical", GridLayoutGroup::Axis::Vertical}})
      .Bool("enabled", [](GridLayoutGroup& g, bool on) { g.SetEnabled(on); }, true)
      .Int("columns", &GridLayoutGroup::constraintCount, 0, [](const int& n, const PropertyRead&) {
        // Arrange treats a count below 0 just like 0, so without this check a mistyped negative
        // number would go unnoticed.
        return n < 0 ? std::string("expected 0 (as many as fit) or more") : std::string();
      });

  ComponentBinder<ScrollRect>(registry, "ScrollRect")
      .NodeRef("content", &ScrollRect::content, kRequired)
      .Bool("horizontal", &ScrollRect::horizontal, true)
      .Bool("vertical", &ScrollRect::vertical, true);

  ComponentBinder<Animator>(registry, "Animator")
      .Property<std::map<std::string, bool>>("flags", ReadFlags,
                                             [](Animator& a, const std::map<std::string, bool>& flags) {
                                               // Merges into the flags the animator already has: a
                                               // name in the setting overwrites its flag, and the
                                               // others stay.
                                               for (const auto& [name, on] : flags) a.flags[name] = on;
                                             })
      .Property<std::vector<Animator::Clip>>("clips", ReadClips, &Animator::clips)
      .Handler("Play", &Animator::Play);
}

}  // namespace brawlnova
