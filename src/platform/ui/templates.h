#pragma once
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "platform/config_reader.h"
#include "platform/json_value.h"
#include "platform/engine/node.h"
#include "platform/ui/widgets.h"

namespace brawlnova {

class Log;

// Fonts by name; labels hold pointers into it.
using FontLibrary = std::map<std::string, std::unique_ptr<Font>, std::less<>>;

// The argument a bound handler receives: fixed in the template, or the new value
// of the toggle or slider that calls it.
struct HandlerArg {
  enum class Kind { None, Int, String, Bool, Float };
  Kind kind = Kind::None;
  int intValue = 0;
  std::string stringValue;
  bool boolValue = false;
  float floatValue = 0;
};
const char* ToString(HandlerArg::Kind kind);

// A template: a tree of nodes with components, as data. Paths inside a template are
// relative to its root node ("Panel/StartButton").
struct ComponentType;
struct ComponentSpec {
  std::string type;
  const ComponentType* kind = nullptr;  // set once the template is checked
  // The checked value of each property of the type, in its order; empty where
  // the setting is absent and the component keeps its own.
  std::vector<std::any> values;
  // A property's checked value; null when the type has no such property or the
  // setting is absent and has no default.
  template <class T>
  const T* Setting(const std::string& name) const;
};
struct NodeSpec {
  std::string name;
  bool active = true;
  JsonValue rect;  // RectTransform settings; every template node has one
  std::vector<ComponentSpec> components;
  std::vector<NodeSpec> children;
  const NodeSpec* Find(const std::string& path) const;
  bool HasComponent(const std::string& type) const;
};
struct ScreenTemplate {
  std::string name;         // the template's name (its slot in the screen table)
  std::string screenClass;  // the screen component placed on the root
  NodeSpec root;
  // Parts the screen builds at run time, as often as it needs (a list's rows, tabs);
  // a field names one as "@name". Paths inside a part are relative to its root.
  std::map<std::string, NodeSpec> prefabs;
  JsonValue properties;  // screen settings by field name (an object, or null for none)
  JsonValue fields;      // screen field -> node path (or list of paths)
};

class TemplateRegistry;

// A part of a screen template that the screen builds at run time. Its buttons call
// the screen given to Build.
class NodeTemplate {
 public:
  NodeTemplate() = default;
  NodeTemplate(const TemplateRegistry* registry, const ScreenTemplate* owner, const NodeSpec* shape,
               const FontLibrary* fonts)
      : registry_(registry), owner_(owner), spec_(shape), fonts_(fonts) {}
  bool valid() const { return spec_ != nullptr; }
  const NodeSpec* shape() const { return spec_; }
  // A detached node tree built from the part; null for an empty template.
  std::unique_ptr<Node> Build(Component* screen) const;

 private:
  const TemplateRegistry* registry_ = nullptr;
  const ScreenTemplate* owner_ = nullptr;
  const NodeSpec* spec_ = nullptr;
  const FontLibrary* fonts_ = nullptr;
};

// A control's binding to a handler, as checked: the handler's name, the node
// whose component has it (the screen when there is no target) and the fixed
// argument, if any.
struct HandlerBinding {
  std::string handler;
  bool hasTarget = false;
  std::string target;
  HandlerArg fixed;
};

// What a component type sees while a template is checked at load.
struct TemplateCheck {
  const TemplateRegistry& registry;
  const ScreenTemplate& screen;
  const FontLibrary& fonts;
  const NodeSpec* root = nullptr;  // paths resolve from here (the screen's root or a part's)
  const NodeSpec& Root() const { return root ? *root : screen.root; }
  // Fails unless the path names a node of the template.
  void RequireNode(const ConfigNode& path) const;
  // Fails unless the text names a part of the template as "@name".
  void RequirePart(const ConfigNode& ref) const;
  // Fails unless the handler binding (object with "handler", optional "target" and
  // a fixed "int"/"string"/"bool"/"float") names an existing handler whose argument
  // matches, or takes the control's own value (`dynamicArg`).
  HandlerBinding RequireHandler(const ConfigNode& binding, HandlerArg::Kind dynamicArg) const;
};

// What a component type sees while a template is instantiated.
class TemplateBuild {
 public:
  TemplateBuild(const TemplateRegistry& registry, const ScreenTemplate& screen, const FontLibrary& fonts, Node& root,
                const NodeSpec* specRoot = nullptr)
      : registry_(registry), screen_(screen), fonts_(fonts), root_(root), specRoot_(specRoot ? specRoot : &screen.root) {}
  Node& root() const { return root_; }
  Component* screen() const { return screenComponent_; }
  void SetScreen(Component* screen) { screenComponent_ = screen; }
  const FontLibrary& fonts() const { return fonts_; }
  const Font* FindFont(const std::string& name) const;
  Node* FindNode(const std::string& path) const { return root_.Find(path); }
  // A part of the template ("@name" or "name" of "prefabs"); empty when it has none.
  NodeTemplate Part(const std::string& name) const;
  // Runs once every node and component exists (references between nodes).
  void Later(std::function<void()> step) { later_.push_back(std::move(step)); }
  // A callable for a handler binding; the control's own value is passed when the
  // binding has no fixed argument.
  std::function<void(const HandlerArg&)> BindHandler(const HandlerBinding& binding) const;
  void RunLater();

 private:
  const TemplateRegistry& registry_;
  const ScreenTemplate& screen_;
  const FontLibrary& fonts_;
  Node& root_;
  const NodeSpec* specRoot_;
  Component* screenComponent_ = nullptr;
  std::vector<std::function<void()>> later_;
};

// What a property sees while its setting is checked: the component's settings,
// the template, and the values of the properties declared before it.
struct PropertyRead {
  const ConfigNode& props;
  const TemplateCheck& check;
  const ComponentType& type;
  const std::vector<std::any>& values;
  const std::string& name;  // the property being read
  bool Has() const { return props.Has(name); }
  ConfigNode Setting() const { return props[name]; }
  // The checked value of an earlier property of the same type.
  template <class T>
  const T& Value(const std::string& property) const;
};

// One setting of a component type, declared once for checking and creation:
// `read` checks the setting and returns its value (empty: absent, the component
// keeps its own); `apply` sets that value on a new component.
struct ComponentProperty {
  std::string name;
  std::function<std::any(const PropertyRead& read)> read;
  std::function<void(Component& component, const std::any& value, TemplateBuild& build)> apply;
};

// A kind of component that templates can place on nodes.
struct ComponentType {
  std::string name;
  std::string base;  // a field that wants `base` accepts this type too
  std::vector<ComponentProperty> properties;  // checked and set in this order
  // Adds the component to a node; null for a type that only serves as a base.
  std::function<Component*(Node& node)> add;
  // Runs once the properties are set (references the component resolves later).
  std::function<void(Component& component, TemplateBuild& build)> created;
  // Operations of the component that controls can be bound to.
  std::map<std::string, std::pair<HandlerArg::Kind, std::function<void(Component&, const HandlerArg&)>>> handlers;
  std::function<Component*(Node&)> find;  // the component of this type on a node
};

template <class T>
const T* ComponentSpec::Setting(const std::string& name) const {
  if (!kind) return nullptr;
  for (size_t i = 0; i < values.size() && i < kind->properties.size(); ++i) {
    if (kind->properties[i].name == name) return std::any_cast<T>(&values[i]);
  }
  return nullptr;
}

template <class T>
const T& PropertyRead::Value(const std::string& property) const {
  for (size_t i = 0; i < values.size(); ++i) {
    if (type.properties[i].name == property) return std::any_cast<const T&>(values[i]);
  }
  throw std::logic_error(type.name + ": property \"" + property + "\" is not declared before \"" + name + "\"");
}

// A screen class: how to create it, and its fields, settings and handlers by name.
struct ScreenClass {
  struct Field {
    std::string componentType;  // empty: the field is a node
    bool list = false;
    std::function<void(Component& screen, const std::vector<Node*>& nodes)> bind;
    // Set for a field that takes a part of the template ("@name") instead of a node.
    std::function<void(Component& screen, const NodeTemplate& part)> bindPart;
  };
  enum class PropertyKind { Int, Float, Bool, String, Strings };
  // A setting's value, read from the template as its kind says.
  using Value = std::variant<int, float, bool, std::string, std::vector<std::string>>;
  struct Property {
    PropertyKind kind;
    std::function<void(Component& screen, const Value& value)> set;
  };
  struct Handler {
    HandlerArg::Kind arg;
    std::function<void(Component& screen, const HandlerArg& value)> call;
  };
  std::string name;
  std::string base;
  std::function<Component*(Node&)> create;
  std::map<std::string, Field> fields;
  std::map<std::string, Property> properties;
  std::map<std::string, Handler> handlers;
};

// Registers screen classes with typed member bindings.
template <class S>
class ScreenClassBinder {
 public:
  explicit ScreenClassBinder(ScreenClass& c) : c_(c) {}
  ScreenClassBinder& NodeField(const std::string& name, Node* S::*member) {
    c_.fields[name] = {"", false, [member](Component& s, const std::vector<Node*>& n) {
                         static_cast<S&>(s).*member = n.empty() ? nullptr : n[0];
                       },
                       {}};
    return *this;
  }
  ScreenClassBinder& PartField(const std::string& name, NodeTemplate S::*member) {
    ScreenClass::Field field;
    field.bindPart = [member](Component& s, const NodeTemplate& part) { static_cast<S&>(s).*member = part; };
    c_.fields[name] = std::move(field);
    return *this;
  }
  ScreenClassBinder& NodeListField(const std::string& name, std::vector<Node*> S::*member) {
    c_.fields[name] = {"", true, [member](Component& s, const std::vector<Node*>& n) { static_cast<S&>(s).*member = n; },
                       {}};
    return *this;
  }
  template <class C>
  ScreenClassBinder& ComponentField(const std::string& name, const std::string& type, C* S::*member) {
    c_.fields[name] = {type, false, [member](Component& s, const std::vector<Node*>& n) {
                         static_cast<S&>(s).*member = n.empty() ? nullptr : n[0]->GetComponent<C>();
                       },
                       {}};
    return *this;
  }
  template <class C>
  ScreenClassBinder& ComponentListField(const std::string& name, const std::string& type, std::vector<C*> S::*member) {
    c_.fields[name] = {type, true, [member](Component& s, const std::vector<Node*>& nodes) {
                         auto& list = static_cast<S&>(s).*member;
                         list.clear();
                         for (Node* n : nodes) list.push_back(n->GetComponent<C>());
                       },
                       {}};
    return *this;
  }
  ScreenClassBinder& Setting(const std::string& name, int S::*member) {
    c_.properties[name] = {ScreenClass::PropertyKind::Int, [member](Component& s, const ScreenClass::Value& v) {
                             static_cast<S&>(s).*member = std::get<int>(v);
                           }};
    return *this;
  }
  ScreenClassBinder& Setting(const std::string& name, float S::*member) {
    c_.properties[name] = {ScreenClass::PropertyKind::Float, [member](Component& s, const ScreenClass::Value& v) {
                             static_cast<S&>(s).*member = std::get<float>(v);
                           }};
    return *this;
  }
  ScreenClassBinder& Setting(const std::string& name, bool S::*member) {
    c_.properties[name] = {ScreenClass::PropertyKind::Bool, [member](Component& s, const ScreenClass::Value& v) {
                             static_cast<S&>(s).*member = std::get<bool>(v);
                           }};
    return *this;
  }
  ScreenClassBinder& Setting(const std::string& name, std::string S::*member) {
    c_.properties[name] = {ScreenClass::PropertyKind::String, [member](Component& s, const ScreenClass::Value& v) {
                             static_cast<S&>(s).*member = std::get<std::string>(v);
                           }};
    return *this;
  }
  ScreenClassBinder& Setting(const std::string& name, std::vector<std::string> S::*member) {
    c_.properties[name] = {ScreenClass::PropertyKind::Strings, [member](Component& s, const ScreenClass::Value& v) {
                             static_cast<S&>(s).*member = std::get<std::vector<std::string>>(v);
                           }};
    return *this;
  }
  ScreenClassBinder& Handler(const std::string& name, void (S::*fn)()) {
    c_.handlers[name] = {HandlerArg::Kind::None, [fn](Component& s, const HandlerArg&) { (static_cast<S&>(s).*fn)(); }};
    return *this;
  }
  ScreenClassBinder& Handler(const std::string& name, void (S::*fn)(int)) {
    c_.handlers[name] = {HandlerArg::Kind::Int,
                         [fn](Component& s, const HandlerArg& a) { (static_cast<S&>(s).*fn)(a.intValue); }};
    return *this;
  }
  ScreenClassBinder& Handler(const std::string& name, void (S::*fn)(const std::string&)) {
    c_.handlers[name] = {HandlerArg::Kind::String,
                         [fn](Component& s, const HandlerArg& a) { (static_cast<S&>(s).*fn)(a.stringValue); }};
    return *this;
  }
  ScreenClassBinder& Handler(const std::string& name, void (S::*fn)(bool)) {
    c_.handlers[name] = {HandlerArg::Kind::Bool,
                         [fn](Component& s, const HandlerArg& a) { (static_cast<S&>(s).*fn)(a.boolValue); }};
    return *this;
  }
  ScreenClassBinder& Handler(const std::string& name, void (S::*fn)(float)) {
    c_.handlers[name] = {HandlerArg::Kind::Float,
                         [fn](Component& s, const HandlerArg& a) { (static_cast<S&>(s).*fn)(a.floatValue); }};
    return *this;
  }

 private:
  ScreenClass& c_;
};

// Component types and screen classes that templates may name.
class TemplateRegistry {
 public:
  ComponentType& AddComponentType(ComponentType type);
  // `setUp` runs on each new screen: one class registered under several names can
  // tell them apart by it.
  template <class S>
  ScreenClassBinder<S> AddScreenClass(const std::string& name, const std::string& base = "",
                                      std::function<void(S&)> setUp = {}) {
    ScreenClass& c = classes_[name];
    c.name = name;
    c.base = base;
    c.create = [setUp](Node& node) -> Component* {
      S* screen = node.AddComponent<S>();
      if (setUp) setUp(*screen);
      return screen;
    };
    return ScreenClassBinder<S>(c);
  }
  // Binds an existing class's entries to another (a derived class reached by name).
  const ComponentType* FindComponentType(const std::string& name) const;
  const ScreenClass* FindClass(const std::string& name) const;
  // Looked up along the class and its bases.
  const ScreenClass::Field* FindField(const std::string& cls, const std::string& name) const;
  const ScreenClass::Property* FindProperty(const std::string& cls, const std::string& name) const;
  const ScreenClass::Handler* FindHandler(const std::string& cls, const std::string& name) const;
  // Whether a component of type `type` satisfies a field that wants `wanted`.
  bool IsA(const std::string& type, const std::string& wanted) const;

  // Reads a template from the asset and checks it: every component type, screen
  // class, field, setting, handler and node path it names must exist. Throws
  // ConfigError naming the file, the path and the name.
  ScreenTemplate Parse(const ConfigNode& node, const FontLibrary& fonts) const;
  // Builds a detached node tree from a template; `screen` receives the screen
  // component on its root (null for a template without a screen class).
  std::unique_ptr<Node> Instantiate(const ScreenTemplate& tmpl, const FontLibrary& fonts, Component** screen) const;
  // Builds one part of a template, its handlers bound to `screen`.
  std::unique_ptr<Node> BuildPart(const ScreenTemplate& tmpl, const NodeSpec& part, const FontLibrary& fonts,
                                  Component* screen) const;

 private:
  NodeSpec ParseNode(const ConfigNode& node) const;
  void CheckNode(NodeSpec& shape, const ConfigNode& where, const TemplateCheck& check) const;
  std::unique_ptr<Node> BuildNode(const NodeSpec& shape, TemplateBuild& build, Node* into) const;

  std::map<std::string, ComponentType> types_;
  std::map<std::string, ScreenClass> classes_;
};

// Registers the toolkit's own widgets: Canvas, Text, Image, Button, Toggle,
// Slider, GridLayoutGroup, ScrollRect, Animator.
void RegisterUiComponents(TemplateRegistry& registry);

// Applies RectTransform settings ({"anchorMin":[x,y], "anchorMax", "pivot",
// "position", "size"}) to a transform.
void ApplyRect(RectTransform& rt, const nlohmann::json& rect);

}  // namespace brawlnova
