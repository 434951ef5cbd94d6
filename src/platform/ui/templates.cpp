/*
 * Turns screen templates stored as JSON into live node trees, in two stages that share the
 * TemplateRegistry's tables of component types and screen classes. Parse reads the shape of the
 * root and of the parts, then checks settings, handlers, fields and paths against those tables, so
 * mistakes surface at load. Instantiate and BuildPart then walk the checked specs, add components
 * and connect them, and mostly skip what they can't resolve instead of reporting it. Types and
 * classes must therefore be registered before Parse. Checked specs, part templates and bound
 * handlers keep plain pointers into the registry, so it has to outlive them.
 */
#include "platform/ui/templates.h"

#include <nlohmann/json.hpp>
#include <set>

namespace brawlnova {

// These words complete the mismatch message of RequireHandler, as in "takes an int, the binding
// gives a bool".
const char* ToString(HandlerArg::Kind kind) {
  switch (kind) {
    case HandlerArg::Kind::None: return "no argument";
    case HandlerArg::Kind::Int: return "an int";
    case HandlerArg::Kind::String: return "a string";
    case HandlerArg::Kind::Bool: return "a bool";
    case HandlerArg::Kind::Float: return "a float";
  }
  // Reached only by a value outside the enumerators, since each of them returns above.
  return "?";
}

namespace {

// A checked setting's value as the kind it was checked for.
ScreenClass::Value SettingValue(ScreenClass::PropertyKind kind, const nlohmann::json& value) {
  // get<T> throws when the JSON has another type, so this relies on Parse having read the same
  // entry with the matching As call.
  switch (kind) {
    case ScreenClass::PropertyKind::Int: return value.get<int>();
    case ScreenClass::PropertyKind::Float: return value.get<float>();
    case ScreenClass::PropertyKind::Bool: return value.get<bool>();
    case ScreenClass::PropertyKind::String: return value.get<std::string>();
    case ScreenClass::PropertyKind::Strings: return value.get<std::vector<std::string>>();
  }
  // An empty initialiser makes the variant hold its first alternative, the int 0.
  return {};
}

// The fixed argument of a binding, if it has one.
HandlerArg FixedArg(const nlohmann::json& binding) {
  HandlerArg arg;
  // Without an object there are no keys to look up, and the result keeps Kind::None, which callers
  // read as "no fixed argument".
  if (!binding.is_object()) return arg;
  // The keys are tried in the order int, string, bool, float, and the first one whose value has
  // the right type wins. A key with a value of the wrong type is passed over as if absent: {"int":
  // 1.5, "float": 2} gives the float 2.
  if (auto it = binding.find("int"); it != binding.end() && it->is_number_integer()) {
    arg.kind = HandlerArg::Kind::Int;
    arg.intValue = it->get<int>();
  } else if (auto s = binding.find("string"); s != binding.end() && s->is_string()) {
    arg.kind = HandlerArg::Kind::String;
    arg.stringValue = s->get<std::string>();
  } else if (auto b = binding.find("bool"); b != binding.end() && b->is_boolean()) {
    arg.kind = HandlerArg::Kind::Bool;
    arg.boolValue = b->get<bool>();
  } else if (auto f = binding.find("float"); f != binding.end() && f->is_number()) {
    arg.kind = HandlerArg::Kind::Float;
    arg.floatValue = f->get<float>();
  }
  return arg;
}

// Gives single and list fields the same form, so that Parse can check both in one loop. A list
// field insists on a JSON array, even for one path, and any other field takes one string.
std::vector<std::string> FieldPaths(const ConfigNode& value, bool list) {
  if (list) {
    if (!value.json().is_array()) value.Fail("expected a list of node paths");
    return value.AsStrings();
  }
  return {value.AsString()};
}

}  // namespace

// Walks down one path segment at a time and gives null as soon as a segment has no matching child.
// For "Panel/StartButton" the first pass takes "Panel" and sets start to 6, the second takes
// "StartButton" and sets start to 17, the length, which ends the loop. An empty path gives this
// node itself.
const NodeSpec* NodeSpec::Find(const std::string& path) const {
  const NodeSpec* node = this;
  size_t start = 0;
  while (start < path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    start = slash == std::string::npos ? path.size() : slash + 1;
    // Empty segments are skipped, so "A//B" and "/A/B/" mean the same as "A/B".
    if (part.empty()) continue;
    const NodeSpec* next = nullptr;
    // The first match is enough because ParseNode refuses two siblings of the same name.
    for (const NodeSpec& child : node->children) {
      if (child.name == part) {
        next = &child;
        break;
      }
    }
    if (!next) return nullptr;
    node = next;
  }
  return node;
}

// Compares exact type names; a type derived from the wanted one does not count here, unlike in
// TemplateRegistry::IsA.
bool NodeSpec::HasComponent(const std::string& type) const {
  for (const ComponentSpec& c : components) {
    if (c.type == type) return true;
  }
  return false;
}

// The path is resolved from Root(), so inside a part it can reach only that part's nodes. An empty
// path names the root and passes.
void TemplateCheck::RequireNode(const ConfigNode& path) const {
  if (!Root().Find(path.AsString())) {
    path.Fail("template " + screen.name + ": no node \"" + path.AsString() + "\"");
  }
}

// Needs the template's prefabs map to be complete, which is why Parse reads all parts before it
// checks any node. The "@" is required here, although TemplateBuild::Part also takes the bare
// name.
void TemplateCheck::RequirePart(const ConfigNode& ref) const {
  const std::string text = ref.AsString();
  if (text.empty() || text[0] != '@' || !screen.prefabs.count(text.substr(1))) {
    ref.Fail("template " + screen.name + ": expected a part (\"@name\" of \"prefabs\")");
  }
}

// Finds the argument kind the handler wants, from the target node's component types or from the
// screen class, and compares it with what the binding will deliver. The result carries names only;
// BindHandler looks up the live component when the tree is built.
HandlerBinding TemplateCheck::RequireHandler(const ConfigNode& binding, HandlerArg::Kind dynamicArg) const {
  const std::string name = binding["handler"].AsString();
  const HandlerArg fixed = FixedArg(binding.json());
  HandlerBinding checked{name, binding.Has("target"), "", fixed};
  HandlerArg::Kind wanted = HandlerArg::Kind::None;
  std::string owner;
  if (binding.Has("target")) {
    const ConfigNode target = binding["target"];
    // Must come before the lookup below, whose result is used without a null test.
    RequireNode(target);
    checked.target = target.AsString();
    const NodeSpec* shape = Root().Find(target.AsString());
    bool found = false;
    for (const ComponentSpec& c : shape->components) {
      const ComponentType* type = registry.FindComponentType(c.type);
      // The target may stand later in the tree and not be checked yet, so an unknown type is only
      // skipped here; CheckNode reports it when it gets to that node.
      if (!type) continue;
      auto it = type->handlers.find(name);
      if (it != type->handlers.end()) {
        // The first component in template order that has the handler decides the wanted kind.
        wanted = it->second.first;
        found = true;
        break;
      }
    }
    owner = "node \"" + target.AsString() + "\"";
    if (!found) binding["handler"].Fail("template " + screen.name + ": no handler \"" + name + "\" on " + owner);
  } else {
    owner = screen.screenClass;
    const ScreenClass::Handler* handler = registry.FindHandler(screen.screenClass, name);
    if (!handler) binding["handler"].Fail("template " + screen.name + ": no handler \"" + name + "\" in " + owner);
    wanted = handler->arg;
  }
  // A fixed argument must match the wanted kind exactly: a fixed int fits neither a float handler
  // nor one without an argument. With no fixed argument, the handler may take nothing or the
  // control's own value, so a control that passes a bool can call a bool handler or a plain one,
  // but not an int handler.
  const bool fits = fixed.kind != HandlerArg::Kind::None
                        ? wanted == fixed.kind
                        : (wanted == HandlerArg::Kind::None || wanted == dynamicArg);
  if (!fits) {
    binding["handler"].Fail("template " + screen.name + ": handler \"" + name + "\" of " + owner + " takes " +
                            ToString(wanted) + ", the binding gives " +
                            ToString(fixed.kind != HandlerArg::Kind::None ? fixed.kind : dynamicArg));
  }
  return checked;
}

// The library keeps ownership of the font, so the pointer is good only as long as the library's
// entry.
const Font* TemplateBuild::FindFont(const std::string& name) const {
  auto it = fonts_.find(name);
  return it == fonts_.end() ? nullptr : it->second.get();
}

// Looks everything up now and captures the results, so a target's component must already exist and
// SetScreen must have been called. A binding to a node that is built later belongs in a Later
// step. The callable holds plain pointers to the component or screen and must not be called after
// they are gone.
std::function<void(const HandlerArg&)> TemplateBuild::BindHandler(const HandlerBinding& binding) const {
  const HandlerArg fixed = binding.fixed;
  if (binding.hasTarget) {
    Node* target = root_.Find(binding.target);
    Component* component = nullptr;
    std::function<void(Component&, const HandlerArg&)> call;
    if (target) {
      // Uses the spec's component list to learn which types the node has. The path is known to
      // exist in it because RequireHandler checked it from the same root.
      for (const auto& shape : specRoot_->Find(binding.target)->components) {
        const ComponentType* type = registry_.FindComponentType(shape.type);
        if (!type || !type->find) continue;
        auto it = type->handlers.find(binding.handler);
        if (it == type->handlers.end()) continue;
        component = type->find(*target);
        call = it->second.second;
        // If the type has the handler but no live component is found on the node, the search goes
        // on with the next type.
        if (component) break;
      }
    }
    // A fixed argument replaces the control's value. With no component found, the call does
    // nothing.
    return [component, call, fixed](const HandlerArg& dynamic) {
      if (component && call) call(*component, fixed.kind != HandlerArg::Kind::None ? fixed : dynamic);
    };
  }
  // The handler stays inside the registry and is captured by pointer, while the screen is the one
  // set at this moment; a later SetScreen does not change callables already made.
  const ScreenClass::Handler* handler = registry_.FindHandler(screen_.screenClass, binding.handler);
  Component* screen = screenComponent_;
  return [handler, screen, fixed](const HandlerArg& dynamic) {
    if (handler && screen) handler->call(*screen, fixed.kind != HandlerArg::Kind::None ? fixed : dynamic);
  };
}

// "@Row" and "Row" both look up "Row". The returned template points into the screen template and
// the font library, so both must live as long as it is used.
NodeTemplate TemplateBuild::Part(const std::string& name) const {
  const std::string key = !name.empty() && name[0] == '@' ? name.substr(1) : name;
  auto it = screen_.prefabs.find(key);
  if (it == screen_.prefabs.end()) return {};
  return NodeTemplate(&registry_, &screen_, &it->second, &fonts_);
}

// Steps run in the order they were queued. Clearing the list afterwards keeps a second call from
// repeating them.
void TemplateBuild::RunLater() {
  for (size_t i = 0; i < later_.size(); ++i) later_[i]();
  later_.clear();
}

// Registering a name again overwrites the entry in place. Map entries don't move when others are
// added, so the returned reference and the kind pointers in checked specs stay valid.
ComponentType& TemplateRegistry::AddComponentType(ComponentType type) {
  std::string name = type.name;
  return types_[name] = std::move(type);
}

const ComponentType* TemplateRegistry::FindComponentType(const std::string& name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : &it->second;
}

// Parse turns a null result into an error for a named class, while Instantiate takes it as a
// template without a screen component.
const ScreenClass* TemplateRegistry::FindClass(const std::string& name) const {
  auto it = classes_.find(name);
  return it == classes_.end() ? nullptr : &it->second;
}

// Starts at the class itself and follows the base names, so a derived class's entry hides one of
// the same name in its base. The walk ends at an empty or unregistered base name.
const ScreenClass::Field* TemplateRegistry::FindField(const std::string& cls, const std::string& name) const {
  for (const ScreenClass* c = FindClass(cls); c; c = c->base.empty() ? nullptr : FindClass(c->base)) {
    if (auto it = c->fields.find(name); it != c->fields.end()) return &it->second;
  }
  return nullptr;
}

// Settings are searched separately from fields, so a field and a setting may share a name.
const ScreenClass::Property* TemplateRegistry::FindProperty(const std::string& cls, const std::string& name) const {
  for (const ScreenClass* c = FindClass(cls); c; c = c->base.empty() ? nullptr : FindClass(c->base)) {
    if (auto it = c->properties.find(name); it != c->properties.end()) return &it->second;
  }
  return nullptr;
}

// Serves both the check in RequireHandler and the later binding in BindHandler, so the two agree
// on which class's handler is meant.
const ScreenClass::Handler* TemplateRegistry::FindHandler(const std::string& cls, const std::string& name) const {
  for (const ScreenClass* c = FindClass(cls); c; c = c->base.empty() ? nullptr : FindClass(c->base)) {
    if (auto it = c->handlers.find(name); it != c->handlers.end()) return &it->second;
  }
  return nullptr;
}

// Follows base names upwards from the type: if A has base B, then A satisfies a field that wants
// B, but B does not satisfy one that wants A.
bool TemplateRegistry::IsA(const std::string& type, const std::string& wanted) const {
  std::set<std::string> seen;
  // Remembering the visited names ends the loop if base names form a circle.
  for (std::string t = type; !t.empty() && seen.insert(t).second;) {
    if (t == wanted) return true;
    const ComponentType* ct = FindComponentType(t);
    t = ct ? ct->base : std::string();
  }
  return false;
}

// Reads only the structure: names, rects, component type names and children. Types and settings
// wait for CheckNode, since a setting may name a node or part that has not been read yet.
NodeSpec TemplateRegistry::ParseNode(const ConfigNode& node) const {
  NodeSpec shape;
  shape.name = node["name"].AsString();
  // Find splits paths at "/" and skips empty segments, so a name that is empty or holds a slash
  // could not be reached by a path.
  if (shape.name.empty() || shape.name.find('/') != std::string::npos) node["name"].Fail("expected a name without '/'");
  shape.active = node.Bool("active", true);
  if (node.Has("rect")) {
    if (!node["rect"].json().is_object()) node["rect"].Fail("expected an object");
    shape.rect = node["rect"].json();
  }
  if (node.Has("components")) {
    for (const ConfigNode& c : node.Items("components")) {
      ComponentSpec component;
      component.type = c["type"].AsString();
      shape.components.push_back(std::move(component));
    }
  }
  if (node.Has("children")) {
    std::set<std::string> names;
    for (const ConfigNode& child : node.Items("children")) {
      shape.children.push_back(ParseNode(child));
      // Duplicate names are refused because Find would see only the first of them.
      if (!names.insert(shape.children.back().name).second) {
        child["name"].Fail("another child of \"" + shape.name + "\" has this name");
      }
    }
  }
  return shape;
}

// Walks the spec and its JSON side by side, matching components and children by index. This works
// because ParseNode added exactly one entry for each item, in the same order.
void TemplateRegistry::CheckNode(NodeSpec& shape, const ConfigNode& where, const TemplateCheck& check) const {
  if (where.Has("rect")) {
    const ConfigNode rect = where["rect"];
    for (const char* key : {"anchorMin", "anchorMax", "pivot", "position", "size"}) {
      // Each rect key is optional; ApplyRect leaves the transform's value alone for a missing one.
      if (rect.Has(key) && rect[key].AsFloats().size() != 2) rect[key].Fail("expected two numbers");
    }
  }
  if (where.Has("components")) {
    const std::vector<ConfigNode> items = where.Items("components");
    for (size_t i = 0; i < items.size(); ++i) {
      const ComponentType* type = FindComponentType(shape.components[i].type);
      if (!type) {
        items[i]["type"].Fail("template " + check.screen.name + ": unknown component type \"" +
                              shape.components[i].type + "\"");
      }
      ComponentSpec& component = shape.components[i];
      // Until this is set, ComponentSpec::Setting gives null, so a component that has not been
      // checked yet seems to have no settings.
      component.kind = type;
      component.values.clear();
      component.values.reserve(type->properties.size());
      for (const ComponentProperty& property : type->properties) {
        const PropertyRead read{items[i], check, *type, component.values, property.name};
        // A value is added for each property, even an empty one for an absent setting, because
        // Setting and BuildNode pair values with properties by index. The growing list is also
        // what lets a property read those declared before it.
        component.values.push_back(property.read(read));
      }
    }
  }
  if (where.Has("children")) {
    const std::vector<ConfigNode> items = where.Items("children");
    for (size_t i = 0; i < items.size(); ++i) CheckNode(shape.children[i], items[i], check);
  }
}

// The order matters: all node trees are read first, then the parts and the root are checked, and
// the field paths are resolved last against the finished root. Fields and settings are kept as
// JSON and read again by Instantiate.
ScreenTemplate TemplateRegistry::Parse(const ConfigNode& node, const FontLibrary& fonts) const {
  ScreenTemplate tmpl;
  tmpl.name = node["name"].AsString();
  tmpl.screenClass = node.String("screen", "");
  if (!tmpl.screenClass.empty() && !FindClass(tmpl.screenClass)) {
    node["screen"].Fail("template " + tmpl.name + ": unknown screen class \"" + tmpl.screenClass + "\"");
  }
  tmpl.root = ParseNode(node["root"]);
  // Parts first: components of the root may name them.
  if (node.Has("prefabs")) {
    const ConfigNode prefabs = node["prefabs"];
    if (!prefabs.json().is_object()) prefabs.Fail("expected an object of part names and node trees");
    for (const auto& [name, value] : prefabs.json().items()) {
      tmpl.prefabs[name] = ParseNode(prefabs[name]);
    }
    // Checked once all parts are in place (the map no longer moves).
    for (auto& [name, part] : tmpl.prefabs) {
      // Passing the part as root makes its paths start at the part, while handlers without a
      // target still belong to the screen's class.
      TemplateCheck partCheck{*this, tmpl, fonts, &part};
      CheckNode(part, prefabs[name], partCheck);
    }
  }
  TemplateCheck check{*this, tmpl, fonts};
  CheckNode(tmpl.root, node["root"], check);
  if (node.Has("fields")) {
    const ConfigNode fields = node["fields"];
    if (!fields.json().is_object()) fields.Fail("expected an object of field names and node paths");
    if (tmpl.screenClass.empty()) fields.Fail("template " + tmpl.name + ": fields need a screen class");
    for (const auto& [name, value] : fields.json().items()) {
      const ConfigNode entry = fields[name];
      const ScreenClass::Field* field = FindField(tmpl.screenClass, name);
      if (!field) entry.Fail("template " + tmpl.name + ": no field \"" + name + "\" in " + tmpl.screenClass);
      // Part fields name an entry of prefabs and not a node, so the path and component checks
      // below don't apply.
      if (field->bindPart) {
        const std::string ref = entry.AsString();
        if (ref.empty() || ref[0] != '@' || !tmpl.prefabs.count(ref.substr(1))) {
          entry.Fail("template " + tmpl.name + ": field \"" + name + "\" takes a part (\"@name\" of \"prefabs\")");
        }
        continue;
      }
      for (const std::string& path : FieldPaths(entry, field->list)) {
        const NodeSpec* target = tmpl.root.Find(path);
        if (!target) entry.Fail("template " + tmpl.name + ": no node \"" + path + "\" for field \"" + name + "\"");
        // A field without a component type takes the node itself, so its existence is enough.
        if (field->componentType.empty()) continue;
        bool has = false;
        // Types that name the wanted one among their bases are accepted too.
        for (const ComponentSpec& c : target->components) has = has || IsA(c.type, field->componentType);
        if (!has) {
          entry.Fail("template " + tmpl.name + ": node \"" + path + "\" has no " + field->componentType +
                     " for field \"" + name + "\"");
        }
      }
    }
    tmpl.fields = fields.json();
  }
  if (node.Has("properties")) {
    const ConfigNode props = node["properties"];
    if (!props.json().is_object()) props.Fail("expected an object of setting names and values");
    if (tmpl.screenClass.empty()) props.Fail("template " + tmpl.name + ": settings need a screen class");
    for (const auto& [name, value] : props.json().items()) {
      const ConfigNode entry = props[name];
      const ScreenClass::Property* property = FindProperty(tmpl.screenClass, name);
      if (!property) entry.Fail("template " + tmpl.name + ": no setting \"" + name + "\" in " + tmpl.screenClass);
      // The values read here are dropped; the calls are made so that a setting of the wrong kind
      // fails at load. SettingValue converts the stored JSON for each new screen.
      switch (property->kind) {
        case ScreenClass::PropertyKind::Int: entry.AsInt(); break;
        case ScreenClass::PropertyKind::Float: entry.AsFloat(); break;
        case ScreenClass::PropertyKind::Bool: entry.AsBool(); break;
        case ScreenClass::PropertyKind::String: entry.AsString(); break;
        case ScreenClass::PropertyKind::Strings: entry.AsStrings(); break;
      }
    }
    tmpl.properties = props.json();
  }
  return tmpl;
}

// With `into` it fills that existing node and returns null, as the caller already owns it;
// otherwise it creates the node and hands it over. Components come before children, so a
// component's own setup can't count on nodes further down or later in the tree and should leave
// such references to Later.
std::unique_ptr<Node> TemplateRegistry::BuildNode(const NodeSpec& shape, TemplateBuild& build, Node* into) const {
  std::unique_ptr<Node> owned;
  Node* node = into;
  if (!node) {
    owned = std::make_unique<Node>(shape.name);
    node = owned.get();
  }
  node->SetActive(shape.active);
  auto* rt = node->AddComponent<RectTransform>();
  if (!shape.rect->is_null()) ApplyRect(*rt, *shape.rect);
  for (const ComponentSpec& c : shape.components) {
    const ComponentType* type = FindComponentType(c.type);
    // A type with no add function serves only as a base and places nothing on the node.
    if (!type || !type->add) continue;
    Component* component = type->add(*node);
    for (size_t i = 0; i < type->properties.size() && i < c.values.size(); ++i) {
      // An empty value means the setting was absent, so the component keeps its own default.
      if (c.values[i].has_value()) type->properties[i].apply(*component, c.values[i], build);
    }
    if (type->created) type->created(*component, build);
  }
  for (const NodeSpec& child : shape.children) node->Adopt(BuildNode(child, build, nullptr));
  return owned;
}

// Builds in a fixed order: the screen component and its settings, then the nodes, then the
// screen's fields, then the Later steps. The screen comes first so that handlers bound during the
// build can capture it; fields wait until the nodes they point to exist.
std::unique_ptr<Node> TemplateRegistry::Instantiate(const ScreenTemplate& tmpl, const FontLibrary& fonts,
                                                    Component** screenOut) const {
  auto root = std::make_unique<Node>(tmpl.root.name);
  TemplateBuild build(*this, tmpl, fonts, *root);
  Component* screen = nullptr;
  if (const ScreenClass* cls = FindClass(tmpl.screenClass)) {
    screen = cls->create(*root);
    build.SetScreen(screen);
    // A template without settings holds null here, and iterating a null JSON value yields nothing.
    for (const auto& [name, value] : tmpl.properties->items()) {
      if (const ScreenClass::Property* p = FindProperty(tmpl.screenClass, name)) p->set(*screen, SettingValue(p->kind, value));
    }
  }
  BuildNode(tmpl.root, build, root.get());
  if (screen) {
    for (const auto& [name, value] : tmpl.fields->items()) {
      const ScreenClass::Field* field = FindField(tmpl.screenClass, name);
      if (!field) continue;
      if (field->bindPart) {
        // Drops the leading "@", which Parse has required. The screen's part keeps pointers to
        // tmpl and fonts, so both must outlive its use.
        auto part = tmpl.prefabs.find(value.get<std::string>().substr(1));
        if (part != tmpl.prefabs.end()) field->bindPart(*screen, NodeTemplate(this, &tmpl, &part->second, &fonts));
        continue;
      }
      std::vector<Node*> nodes;
      // A single path becomes a list of one, since bind takes a vector for both kinds of field.
      if (value.is_array()) {
        for (const auto& path : value) nodes.push_back(root->Find(path.get<std::string>()));
      } else {
        nodes.push_back(root->Find(value.get<std::string>()));
      }
      field->bind(*screen, nodes);
    }
  }
  // Runs after the fields are bound, so a delayed step can rely on both the full tree and the
  // screen's fields.
  build.RunLater();
  if (screenOut) *screenOut = screen;
  return root;
}

// Works like Instantiate but creates no screen and binds no fields or settings; the given screen
// only receives handler calls. Passing the part as spec root makes targets resolve inside this
// copy of the part.
std::unique_ptr<Node> TemplateRegistry::BuildPart(const ScreenTemplate& tmpl, const NodeSpec& part,
                                                  const FontLibrary& fonts, Component* screen) const {
  auto root = std::make_unique<Node>(part.name);
  TemplateBuild build(*this, tmpl, fonts, *root, &part);
  build.SetScreen(screen);
  BuildNode(part, build, root.get());
  build.RunLater();
  return root;
}

std::unique_ptr<Node> NodeTemplate::Build(Component* screen) const {
  // True for a default-constructed template, such as the one TemplateBuild::Part returns for an
  // unknown name.
  if (!registry_ || !spec_) return nullptr;
  return registry_->BuildPart(*owner_, *spec_, *fonts_, screen);
}

// Changes only the values that are present as arrays of two: {"size": [200, 80]} sets sizeDelta to
// (200, 80) and leaves the anchors, pivot and position as they were.
void ApplyRect(RectTransform& rt, const nlohmann::json& rect) {
  auto read = [&](const char* key, Vec2& out) {
    if (auto it = rect.find(key); it != rect.end() && it->is_array() && it->size() == 2) {
      out = Vec2{(*it)[0].get<float>(), (*it)[1].get<float>()};
    }
  };
  read("anchorMin", rt.anchorMin);
  read("anchorMax", rt.anchorMax);
  read("pivot", rt.pivot);
  read("position", rt.anchoredPosition);
  read("size", rt.sizeDelta);
}

}  // namespace brawlnova
