#include <nlohmann/json.hpp>
#include <algorithm>

#include "platform/ui/templates.h"

namespace brawlnova {

namespace {

template <class C>
std::function<Component*(Node&)> Finder() {
  return [](Node& n) -> Component* { return n.GetComponent<C>(); };
}

void CheckColor(const ConfigNode& props, const char* key) {
  if (!props.Has(key)) return;
  const std::vector<float> c = props[key].AsFloats();
  if (c.size() != 3 && c.size() != 4) props[key].Fail("expected 3 or 4 numbers from 0 to 1");
}

void CheckBindings(const ConfigNode& props, const char* key, const TemplateCheck& check, HandlerArg::Kind dynamic) {
  if (!props.Has(key)) return;
  for (const ConfigNode& binding : props.Items(key)) check.RequireHandler(binding, dynamic);
}

// Binds a control's value listeners to handlers that take the new value.
template <class Control, class Value>
void BindValueListeners(Control* control, const nlohmann::json& props, TemplateBuild& build, Node& node,
                        HandlerArg::Kind kind, Value HandlerArg::*slot) {
  if (!props.contains("onValueChanged")) return;
  for (const auto& binding : props["onValueChanged"]) {
    build.Later([control, binding, &build, &node, kind, slot] {
      auto call = build.BindHandler(binding, node);
      control->AddListener([call, kind, slot](Value value) {
        HandlerArg arg;
        arg.kind = kind;
        arg.*slot = value;
        call(arg);
      });
    });
  }
}

Vec2 ReadVec2(const nlohmann::json& props, const char* key, Vec2 fallback) {
  auto it = props.find(key);
  if (it == props.end() || !it->is_array() || it->size() != 2) return fallback;
  return Vec2{(*it)[0].get<float>(), (*it)[1].get<float>()};
}

void CheckVec2(const ConfigNode& props, const char* key) {
  if (props.Has(key) && props[key].AsFloats().size() != 2) props[key].Fail("expected two numbers");
}

}  // namespace

void RegisterUiComponents(TemplateRegistry& registry) {
  registry.AddComponentType({
      "Canvas", "",
      [](const ConfigNode& p, const TemplateCheck&) {
        p.Int("sortingOrder", 0);
        p.Float("referenceWidth", 1280);
        p.Float("referenceHeight", 720);
        const std::string mode = p.String("renderMode", "overlay");
        if (mode != "overlay" && mode != "camera") p["renderMode"].Fail("expected \"overlay\" or \"camera\"");
      },
      [](Node& n, const nlohmann::json& p, TemplateBuild&) {
        auto* c = n.AddComponent<Canvas>();
        c->sortingOrder = p.value("sortingOrder", 0);
        c->referenceWidth = p.value("referenceWidth", 1280.0f);
        c->referenceHeight = p.value("referenceHeight", 720.0f);
        c->renderMode = p.value("renderMode", "overlay") == "camera" ? Canvas::RenderMode::Camera
                                                                     : Canvas::RenderMode::Overlay;
      },
      {}, Finder<Canvas>()});

  registry.AddComponentType({
      "Text", "",
      [](const ConfigNode& p, const TemplateCheck& check) {
        p.String("text", "");
        p.Int("fontSize", 24);
        CheckColor(p, "color");
        if (p.Has("font") && !check.fonts.count(p["font"].AsString())) {
          p["font"].Fail("template " + check.screen.name + ": no font \"" + p["font"].AsString() + "\"");
        }
        const std::string align = p.String("alignment", "center");
        if (align != "left" && align != "center" && align != "right") {
          p["alignment"].Fail("expected \"left\", \"center\" or \"right\"");
        }
      },
      [](Node& n, const nlohmann::json& p, TemplateBuild& build) {
        auto* t = n.AddComponent<Text>();
        t->text = p.value("text", "");
        t->fontSize = p.value("fontSize", 24);
        if (p.contains("color")) t->color = ParseColor(p["color"]);
        if (p.contains("font")) t->font = build.FindFont(p["font"].get<std::string>());
        const std::string align = p.value("alignment", "center");
        t->alignment = align == "left" ? TextAlignment::Left
                                       : (align == "right" ? TextAlignment::Right : TextAlignment::Center);
      },
      {}, Finder<Text>()});

  registry.AddComponentType({
      "Image", "",
      [](const ConfigNode& p, const TemplateCheck&) {
        p.String("sprite", "");
        CheckColor(p, "color");
        const std::string type = p.String("imageType", "simple");
        if (type != "simple" && type != "filled") p["imageType"].Fail("expected \"simple\" or \"filled\"");
        const float fill = p.Float("fillAmount", 1);
        if (fill < 0 || fill > 1) p["fillAmount"].Fail("expected a fraction from 0 to 1");
        p.Bool("raycastTarget", false);
      },
      [](Node& n, const nlohmann::json& p, TemplateBuild&) {
        auto* i = n.AddComponent<Image>();
        i->sprite = p.value("sprite", "");
        if (p.contains("color")) i->color = ParseColor(p["color"]);
        i->type = p.value("imageType", "simple") == "filled" ? Image::Type::Filled : Image::Type::Simple;
        i->fillAmount = p.value("fillAmount", 1.0f);
        i->raycastTarget = p.value("raycastTarget", false);
      },
      {}, Finder<Image>()});

  registry.AddComponentType({"Selectable", "", nullptr, nullptr, {}, Finder<Selectable>()});

  registry.AddComponentType({
      "Button", "Selectable",
      [](const ConfigNode& p, const TemplateCheck& check) {
        p.Bool("interactable", true);
        p.Bool("preferred", false);
        CheckBindings(p, "onClick", check, HandlerArg::Kind::None);
      },
      [](Node& n, const nlohmann::json& p, TemplateBuild& build) {
        auto* b = n.AddComponent<Button>();
        b->interactable = p.value("interactable", true);
        b->preferred = p.value("preferred", false);
        if (p.contains("onClick")) {
          for (const auto& binding : p["onClick"]) {
            build.Later([b, binding, &build, &n] {
              auto call = build.BindHandler(binding, n);
              b->AddListener([call] { call(HandlerArg{}); });
            });
          }
        }
      },
      {{"Click", {HandlerArg::Kind::None, [](Component& c, const HandlerArg&) { static_cast<Button&>(c).Click(); }}}},
      Finder<Button>()});

  registry.AddComponentType({
      "Toggle", "Selectable",
      [](const ConfigNode& p, const TemplateCheck& check) {
        p.Bool("interactable", true);
        p.Bool("isOn", false);
        CheckBindings(p, "onValueChanged", check, HandlerArg::Kind::Bool);
      },
      [](Node& n, const nlohmann::json& p, TemplateBuild& build) {
        auto* t = n.AddComponent<Toggle>();
        t->interactable = p.value("interactable", true);
        t->isOn = p.value("isOn", false);
        BindValueListeners(t, p, build, n, HandlerArg::Kind::Bool, &HandlerArg::boolValue);
      },
      {}, Finder<Toggle>()});

  registry.AddComponentType({
      "Slider", "Selectable",
      [](const ConfigNode& p, const TemplateCheck& check) {
        p.Bool("interactable", true);
        const float lo = p.Float("minValue", 0), hi = p.Float("maxValue", 1);
        if (hi < lo) p["maxValue"].Fail("expected at least minValue");
        p.Float("value", lo);
        p.Bool("wholeNumbers", false);
        CheckBindings(p, "onValueChanged", check, HandlerArg::Kind::Float);
      },
      [](Node& n, const nlohmann::json& p, TemplateBuild& build) {
        auto* s = n.AddComponent<Slider>();
        s->interactable = p.value("interactable", true);
        s->minValue = p.value("minValue", 0.0f);
        s->maxValue = p.value("maxValue", 1.0f);
        s->wholeNumbers = p.value("wholeNumbers", false);
        s->value = std::clamp(p.value("value", s->minValue), s->minValue, s->maxValue);
        BindValueListeners(s, p, build, n, HandlerArg::Kind::Float, &HandlerArg::floatValue);
      },
      {}, Finder<Slider>()});

  registry.AddComponentType({
      "GridLayoutGroup", "",
      [](const ConfigNode& p, const TemplateCheck&) {
        CheckVec2(p, "cellSize");
        CheckVec2(p, "spacing");
        CheckVec2(p, "padding");
        CheckVec2(p, "paddingEnd");
        const std::string axis = p.String("startAxis", "horizontal");
        if (axis != "horizontal" && axis != "vertical") p["startAxis"].Fail("expected \"horizontal\" or \"vertical\"");
        p.Bool("enabled", true);
        if (p.Int("columns", 0) < 0) p["columns"].Fail("expected 0 (as many as fit) or more");
      },
      [](Node& n, const nlohmann::json& p, TemplateBuild&) {
        auto* g = n.AddComponent<GridLayoutGroup>();
        g->cellSize = ReadVec2(p, "cellSize", g->cellSize);
        g->spacing = ReadVec2(p, "spacing", g->spacing);
        const Vec2 padding = ReadVec2(p, "padding", {0, 0});
        g->paddingLeft = padding.x;
        g->paddingTop = padding.y;
        const Vec2 paddingEnd = ReadVec2(p, "paddingEnd", {0, 0});
        g->paddingRight = paddingEnd.x;
        g->paddingBottom = paddingEnd.y;
        if (p.value("startAxis", std::string("horizontal")) == "vertical") g->startAxis = GridLayoutGroup::Axis::Vertical;
        g->SetEnabled(p.value("enabled", true));
        g->constraintCount = p.value("columns", 0);
      },
      {}, Finder<GridLayoutGroup>()});

  registry.AddComponentType({
      "ScrollRect", "",
      [](const ConfigNode& p, const TemplateCheck& check) {
        check.RequireNode(p["content"]);
        p.Bool("horizontal", true);
        p.Bool("vertical", true);
      },
      [](Node& n, const nlohmann::json& p, TemplateBuild& build) {
        auto* s = n.AddComponent<ScrollRect>();
        s->horizontal = p.value("horizontal", true);
        s->vertical = p.value("vertical", true);
        const std::string content = p.value("content", "");
        build.Later([s, content, &build] { s->content = build.FindNode(content); });
      },
      {}, Finder<ScrollRect>()});

  registry.AddComponentType({
      "Animator", "",
      [](const ConfigNode& p, const TemplateCheck&) {
        if (p.Has("flags")) {
          for (const auto& [name, value] : p["flags"].json().items()) p["flags"][name].AsBool();
        }
        if (p.Has("clips")) {
          for (const ConfigNode& clip : p.Items("clips")) {
            clip["name"].AsString();
            if (clip.Float("length", 0) < 0) clip["length"].Fail("expected 0 or more seconds");
          }
        }
      },
      [](Node& n, const nlohmann::json& p, TemplateBuild&) {
        auto* a = n.AddComponent<Animator>();
        if (p.contains("flags")) {
          for (const auto& [name, value] : p["flags"].items()) a->flags[name] = value.get<bool>();
        }
        if (p.contains("clips")) {
          for (const auto& clip : p["clips"]) a->clips.push_back({clip.value("name", ""), clip.value("length", 0.0f)});
        }
      },
      {{"Play", {HandlerArg::Kind::String,
                 [](Component& c, const HandlerArg& a) { static_cast<Animator&>(c).Play(a.stringValue); }}}},
      Finder<Animator>()});
}

}  // namespace brawlnova
