#pragma once
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/ui/templates.h"

namespace brawlnova {

// Marks a setting the template must give.
struct Required {};
inline constexpr Required kRequired{};

// A check of a setting's value: the message it fails with, or empty when the value is fine.
template <class T>
using PropertyCheck = std::function<std::string(const T& value, const PropertyRead& read)>;

// Where a node path of a setting leads when it is absent or empty.
enum class EmptyPath {
  Unset,    // nowhere: the reference stays unset
  Root,     // the root of the tree being built (the screen's or the part's)
  OwnNode,  // the node the component is on
};

// Registers a component type whose settings are declared once, each with its
// name, kind, default, allowed values and the member (or setter) it fills:
//
//   ComponentBinder<Canvas>(registry, "Canvas")
//       .Int("sortingOrder", &Canvas::sortingOrder, 0)
//       .Choice("renderMode", &Canvas::renderMode, "overlay",
//               {{"overlay", Canvas::RenderMode::Overlay}, {"camera", Canvas::RenderMode::Camera}});
//
// A target is a member pointer of the component (or of a base) or a callable
// taking the component and the value.
template <class C>
class ComponentBinder {
 public:
  ComponentBinder(TemplateRegistry& registry, const std::string& name, const std::string& base = "")
      : type_(registry.AddComponentType({name, base, {}, nullptr, nullptr, {}, nullptr})) {
    type_.add = [](Node& node) -> Component* { return node.AddComponent<C>(); };
    type_.find = [](Node& node) -> Component* { return node.GetComponent<C>(); };
  }

  // Any kind: `read` checks the setting and returns its value (nullopt: absent,
  // nothing is set); `set` receives it on the new component.
  template <class T, class Read, class Set>
  ComponentBinder& Property(const std::string& name, Read read, Set set) {
    auto setter = Setter<T>(std::move(set));
    type_.properties.push_back(
        {name,
         [read](const PropertyRead& r) -> std::any {
           std::optional<T> value = read(r);
           return value ? std::any(std::move(*value)) : std::any();
         },
         [setter](Component& c, const std::any& value, TemplateBuild&) {
           setter(static_cast<C&>(c), std::any_cast<const T&>(value));
         }});
    return *this;
  }

  template <class Target>
  ComponentBinder& Int(const std::string& name, Target target, int fallback, PropertyCheck<int> check = {}) {
    return Scalar<int>(name, std::move(target), fallback, std::move(check), &ConfigNode::AsInt);
  }
  template <class Target>
  ComponentBinder& Float(const std::string& name, Target target, float fallback, PropertyCheck<float> check = {}) {
    return Scalar<float>(name, std::move(target), fallback, std::move(check), &ConfigNode::AsFloat);
  }
  template <class Target>
  ComponentBinder& Bool(const std::string& name, Target target, bool fallback) {
    return Scalar<bool>(name, std::move(target), fallback, {}, &ConfigNode::AsBool);
  }
  template <class Target>
  ComponentBinder& String(const std::string& name, Target target, std::string fallback,
                          PropertyCheck<std::string> check = {}) {
    return Scalar<std::string>(name, std::move(target), std::move(fallback), std::move(check), &ConfigNode::AsString);
  }
  template <class Target>
  ComponentBinder& String(const std::string& name, Target target, Required, PropertyCheck<std::string> check = {}) {
    return Scalar<std::string>(name, std::move(target), std::nullopt, std::move(check), &ConfigNode::AsString);
  }
  // A list of texts; absent leaves the component's own.
  template <class Target>
  ComponentBinder& Strings(const std::string& name, Target target) {
    return Property<std::vector<std::string>>(
        name,
        [](const PropertyRead& r) -> std::optional<std::vector<std::string>> {
          if (!r.Has()) return std::nullopt;
          return r.Setting().AsStrings();
        },
        std::move(target));
  }
  // Seconds: a number of 0 or more.
  template <class Target>
  ComponentBinder& Seconds(const std::string& name, Target target, float fallback) {
    return Float(name, std::move(target), fallback, AtLeastZero("expected 0 or more seconds"));
  }
  template <class Target>
  ComponentBinder& Seconds(const std::string& name, Target target, Required) {
    return Scalar<float>(name, std::move(target), std::nullopt, AtLeastZero("expected 0 or more seconds"),
                         &ConfigNode::AsFloat);
  }
  // A fraction from 0 to 1.
  template <class Target>
  ComponentBinder& Fraction(const std::string& name, Target target, float fallback) {
    return Float(name, std::move(target), fallback, [](const float& v, const PropertyRead&) {
      return v < 0 || v > 1 ? std::string("expected a fraction from 0 to 1") : std::string();
    });
  }

  // One of a few texts, each standing for a value of the member.
  template <class E, class B>
  ComponentBinder& Choice(const std::string& name, E B::*target, const std::string& fallback,
                          std::type_identity_t<std::vector<std::pair<std::string, E>>> choices) {
    std::string expected;
    for (size_t i = 0; i < choices.size(); ++i) {
      expected += (i == 0 ? "" : (i + 1 == choices.size() ? " or " : ", ")) + ("\"" + choices[i].first + "\"");
    }
    return Property<E>(
        name,
        [fallback, choices, expected](const PropertyRead& r) -> std::optional<E> {
          const std::string text = r.props.String(r.name, fallback);
          for (const auto& [word, value] : choices) {
            if (word == text) return value;
          }
          r.Setting().Fail("expected " + expected);
        },
        target);
  }

  // A colour of 3 or 4 numbers (red, green, blue, alpha); absent leaves the component's own.
  template <class Target>
  ComponentBinder& Colour(const std::string& name, Target target,
                          const std::string& message = "expected 3 or 4 numbers from 0 to 1") {
    return Property<Color>(
        name,
        [message](const PropertyRead& r) -> std::optional<Color> {
          if (!r.Has()) return std::nullopt;
          const ConfigNode setting = r.Setting();
          const std::vector<float> c = setting.AsFloats();
          if (c.size() != 3 && c.size() != 4) setting.Fail(message);
          return Color{c[0], c[1], c[2], c.size() == 4 ? c[3] : 1.0f};
        },
        std::move(target));
  }
  // Two numbers; absent leaves the component's own.
  template <class Target>
  ComponentBinder& Vector2(const std::string& name, Target target) {
    return Property<Vec2>(
        name,
        [](const PropertyRead& r) -> std::optional<Vec2> {
          if (!r.Has()) return std::nullopt;
          const ConfigNode setting = r.Setting();
          const std::vector<float> v = setting.AsFloats();
          if (v.size() != 2) setting.Fail("expected two numbers");
          return Vec2{v[0], v[1]};
        },
        std::move(target));
  }
  // A font of the library by name; absent leaves the component's own.
  template <class Target>
  ComponentBinder& Font(const std::string& name, Target target) {
    auto setter = Setter<const brawlnova::Font*>(std::move(target));
    type_.properties.push_back({name,
                                [](const PropertyRead& r) -> std::any {
                                  if (!r.Has()) return {};
                                  const ConfigNode setting = r.Setting();
                                  std::string font = setting.AsString();
                                  if (!r.check.fonts.count(font)) {
                                    setting.Fail("template " + r.check.screen.name + ": no font \"" + font + "\"");
                                  }
                                  return font;
                                },
                                [setter](Component& c, const std::any& value, TemplateBuild& build) {
                                  setter(static_cast<C&>(c), build.FindFont(std::any_cast<const std::string&>(value)));
                                }});
    return *this;
  }

  // A part of the template ("@name"), required.
  template <class Target>
  ComponentBinder& Part(const std::string& name, Target target) {
    auto setter = Setter<NodeTemplate>(std::move(target));
    type_.properties.push_back({name,
                                [](const PropertyRead& r) -> std::any {
                                  const ConfigNode setting = r.Setting();
                                  r.check.RequirePart(setting);
                                  return setting.AsString();
                                },
                                [setter](Component& c, const std::any& value, TemplateBuild& build) {
                                  setter(static_cast<C&>(c), build.Part(std::any_cast<const std::string&>(value)));
                                }});
    return *this;
  }

  // A node of the template by path, resolved once every node exists. The target
  // is a `Node*` member, a `T*` member (the node's component T) or a callable
  // taking the node; it is set only when the path leads to a node.
  template <class Target>
  ComponentBinder& NodeRef(const std::string& name, Target target, EmptyPath empty) {
    return NodeRef(name, std::move(target), empty, false);
  }
  template <class Target>
  ComponentBinder& NodeRef(const std::string& name, Target target, Required) {
    return NodeRef(name, std::move(target), EmptyPath::Root, true);
  }
  // A list of node paths; the target receives one node (or null) per path.
  template <class Target>
  ComponentBinder& NodeRefs(const std::string& name, Target target) {
    auto setter = NodesSetter(std::move(target));
    type_.properties.push_back({name,
                                [](const PropertyRead& r) -> std::any {
                                  if (!r.Has()) return {};
                                  std::vector<std::string> paths;
                                  for (const ConfigNode& path : r.props.Items(r.name)) {
                                    r.check.RequireNode(path);
                                    paths.push_back(path.AsString());
                                  }
                                  return paths;
                                },
                                [setter](Component& c, const std::any& value, TemplateBuild& build) {
                                  auto paths = std::any_cast<const std::vector<std::string>&>(value);
                                  build.Later([&c, setter, paths, &build] {
                                    std::vector<Node*> nodes;
                                    for (const std::string& path : paths) nodes.push_back(build.FindNode(path));
                                    setter(static_cast<C&>(c), nodes);
                                  });
                                }});
    return *this;
  }

  // Handler bindings ({"handler", "target", a fixed argument}) that the control
  // calls; `connect` hooks each bound call to the component once every node exists.
  ComponentBinder& Handlers(const std::string& name, HandlerArg::Kind dynamicArg,
                            std::function<void(C&, std::function<void(const HandlerArg&)>)> connect) {
    type_.properties.push_back(
        {name,
         [dynamicArg](const PropertyRead& r) -> std::any {
           if (!r.Has()) return {};
           std::vector<HandlerBinding> bindings;
           for (const ConfigNode& binding : r.props.Items(r.name)) {
             bindings.push_back(r.check.RequireHandler(binding, dynamicArg));
           }
           return bindings;
         },
         [connect](Component& c, const std::any& value, TemplateBuild& build) {
           for (const HandlerBinding& binding : std::any_cast<const std::vector<HandlerBinding>&>(value)) {
             build.Later([&c, connect, binding, &build] { connect(static_cast<C&>(c), build.BindHandler(binding)); });
           }
         }});
    return *this;
  }

  // An operation of the component that controls can be bound to.
  template <class B, class R>
  ComponentBinder& Handler(const std::string& name, R (B::*fn)()) {
    return Handler(name, HandlerArg::Kind::None, [fn](C& c, const HandlerArg&) { (c.*fn)(); });
  }
  template <class B, class R>
  ComponentBinder& Handler(const std::string& name, R (B::*fn)(const std::string&)) {
    return Handler(name, HandlerArg::Kind::String, [fn](C& c, const HandlerArg& a) { (c.*fn)(a.stringValue); });
  }
  ComponentBinder& Handler(const std::string& name, HandlerArg::Kind arg, std::function<void(C&, const HandlerArg&)> call) {
    type_.handlers[name] = {arg, [call](Component& c, const HandlerArg& a) { call(static_cast<C&>(c), a); }};
    return *this;
  }

  // Runs on each new component once its properties are set.
  ComponentBinder& Created(std::function<void(C&, TemplateBuild&)> step) {
    type_.created = [step](Component& c, TemplateBuild& build) { step(static_cast<C&>(c), build); };
    return *this;
  }

 private:
  template <class T, class Target>
  static std::function<void(C&, const T&)> Setter(Target target) {
    if constexpr (std::is_member_object_pointer_v<Target>) {
      return [target](C& c, const T& value) { c.*target = value; };
    } else {
      return [target](C& c, const T& value) { target(c, value); };
    }
  }

  template <class Target>
  static std::function<void(C&, Node&)> NodeSetter(Target target) {
    if constexpr (std::is_member_object_pointer_v<Target>) {
      return [target](C& c, Node& node) {
        using Pointer = std::remove_reference_t<decltype(c.*target)>;
        using Pointee = std::remove_pointer_t<Pointer>;
        if constexpr (std::is_same_v<Pointee, Node>) {
          c.*target = &node;
        } else {
          c.*target = node.GetComponent<Pointee>();
        }
      };
    } else {
      return [target](C& c, Node& node) { target(c, node); };
    }
  }

  template <class Target>
  static std::function<void(C&, const std::vector<Node*>&)> NodesSetter(Target target) {
    if constexpr (std::is_member_object_pointer_v<Target>) {
      return [target](C& c, const std::vector<Node*>& nodes) {
        using Pointee = std::remove_pointer_t<typename std::remove_reference_t<decltype(c.*target)>::value_type>;
        auto& list = c.*target;
        list.clear();
        for (Node* node : nodes) {
          if constexpr (std::is_same_v<Pointee, Node>) {
            list.push_back(node);
          } else {
            list.push_back(node ? node->GetComponent<Pointee>() : nullptr);
          }
        }
      };
    } else {
      return [target](C& c, const std::vector<Node*>& nodes) { target(c, nodes); };
    }
  }

  template <class Target>
  ComponentBinder& NodeRef(const std::string& name, Target target, EmptyPath empty, bool required) {
    auto setter = NodeSetter(std::move(target));
    type_.properties.push_back({name,
                                [required](const PropertyRead& r) -> std::any {
                                  if (!required && !r.Has()) return std::string();
                                  const ConfigNode setting = r.Setting();
                                  r.check.RequireNode(setting);
                                  return setting.AsString();
                                },
                                [setter, empty](Component& c, const std::any& value, TemplateBuild& build) {
                                  const std::string path = std::any_cast<const std::string&>(value);
                                  if (path.empty() && empty == EmptyPath::Unset) return;
                                  build.Later([&c, setter, path, empty, &build] {
                                    Node* node = !path.empty()               ? build.FindNode(path)
                                                 : empty == EmptyPath::OwnNode ? &c.node()
                                                                               : &build.root();
                                    if (node) setter(static_cast<C&>(c), *node);
                                  });
                                }});
    return *this;
  }

  template <class T, class Target>
  ComponentBinder& Scalar(const std::string& name, Target target, std::optional<T> fallback, PropertyCheck<T> check,
                          T (ConfigNode::*as)() const) {
    return Property<T>(
        name,
        [fallback, check, as](const PropertyRead& r) -> std::optional<T> {
          T value = fallback && !r.Has() ? *fallback : (r.Setting().*as)();
          if (check) {
            const std::string message = check(value, r);
            if (!message.empty()) r.Setting().Fail(message);
          }
          return value;
        },
        std::move(target));
  }

  static PropertyCheck<float> AtLeastZero(std::string message) {
    return [message](const float& v, const PropertyRead&) { return v < 0 ? message : std::string(); };
  }

  ComponentType& type_;
};

}  // namespace brawlnova
