#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/engine/routine.h"

namespace brawlnova {

class Engine;
class Node;

using RoutineId = long long;

// A behaviour placed on a node. Lifecycle: Awake when its node first becomes
// active in a live scene, OnEnable/OnDisable as it becomes enabled or not (its own
// flag and its node's active state), Start before its first Update, Update once per
// frame, FixedUpdate once per simulation step, OnDestroy when its node is destroyed
// (at the end of the frame in which Destroy was asked).
class Component {
 public:
  virtual ~Component() = default;
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  Node& node() const { return *node_; }
  Engine* engine() const;
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, awake and on a node that is active in a live scene.
  bool isActiveAndEnabled() const { return live_enabled_; }
  bool destroying() const { return destroying_; }

  // Starts a routine owned by this component: it runs at once up to its first wait
  // and is ended when this component is disabled or destroyed. A component that is
  // not active and enabled cannot start routines (the routine is dropped).
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class Node;
  friend class Engine;
  Node* node_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool live_enabled_ = false;
  bool started_ = false;
  bool destroying_ = false;
};

// A component as a T, or null: dynamic_cast's answer, remembered per dynamic type
// (a failed dynamic_cast walks the class tree comparing type names, and the
// layout and the searches of every frame ask it thousands of times).
template <class T>
T* ComponentAs(Component* c) {
  if (!c) return nullptr;
  struct Slot {
    const std::type_info* type;
    std::ptrdiff_t offset;  // from the component to its T; kNotT when it is no T
  };
  static constexpr std::ptrdiff_t kNotT = PTRDIFF_MIN;
  static constexpr size_t kSlots = 256;  // open addressing, at most half full
  static thread_local Slot slots[kSlots];
  static thread_local size_t used;
  const std::type_info* type = &typeid(*c);
  size_t i = (reinterpret_cast<std::uintptr_t>(type) >> 4) % kSlots;
  for (; slots[i].type; i = (i + 1) % kSlots) {
    if (slots[i].type == type) {
      return slots[i].offset == kNotT ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + slots[i].offset);
    }
  }
  T* t = dynamic_cast<T*>(c);
  if (used < kSlots / 2) {
    slots[i] = Slot{type, t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : kNotT};
    ++used;
  }
  return t;
}

// A node of the scene tree: a name, an active flag, children and components.
// Nodes and components are deleted only in the engine's destruction phase, so
// pointers to them stay valid for the rest of the frame in which Destroy was asked.
class Node {
 public:
  explicit Node(std::string name = "Node");
  ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  Node* parent() const { return parent_; }
  const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  Engine* engine() const { return engine_; }

  Node* AddChild(std::string name);
  // Moves a node (detached, or from another parent) to the end of this node's children.
  Node* Adopt(std::unique_ptr<Node> child);
  void SetParent(Node* newParent);
  std::unique_ptr<Node> Detach();
  int SiblingIndex() const;

  // A descendant by a path of child names separated by '/'; "" is this node.
  Node* Find(std::string_view path) const;
  // The path from the root of the tree, names joined by '/'.
  std::string Path() const;

  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);
  bool destroying() const { return destroying_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    AttachComponent(std::move(component));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (auto* t = ComponentAs<T>(c.get()); t && !c->destroying_) return t;
    }
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (const auto& child : children_) {
      if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (const auto& c : components_) {
      if (auto* t = ComponentAs<T>(c.get()); t && !c->destroying_) out.push_back(t);
    }
    for (const auto& child : children_) child->GetComponentsInChildren(out, includeInactive);
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    GetComponentsInChildren(out, includeInactive);
    return out;
  }

  // Deferred destruction of this node and everything under it; its components stop
  // updating and their routines end at once.
  void Destroy();
  // Deferred removal of one component.
  static void DestroyComponent(Component* component);

 private:
  friend class Engine;
  friend class Component;
  void AttachComponent(std::unique_ptr<Component> component);
  void SetEngine(Engine* engine);
  // Brings every component under this node to the state its flags ask for.
  void Refresh();
  void RefreshComponent(Component& component, bool nodeLive);
  void MarkDestroying();
  void TearDown();  // OnDisable/OnDestroy for the whole subtree, deepest first
  // OnDisable (if enabled) and OnDestroy (if awake) of one component.
  static void TearDownComponent(Component& component);

  std::string name_;
  bool active_ = true;
  bool destroying_ = false;
  Node* parent_ = nullptr;
  Engine* engine_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace brawlnova
