/*
 * Keeps the tree of nodes and turns changes in it into component callbacks. A component is live
 * when its node has an engine, is active up to the root and is not being destroyed, and the
 * component itself is enabled. Changes to parent, activity or enabled state end in
 * RefreshComponent, which compares that condition with live_enabled_ and calls back only on a
 * difference. Parents own their children and nodes own their components; under an engine, Destroy
 * only marks and queues, and the engine calls TearDown later.
 */
#include "platform/engine/node.h"

#include <algorithm>

#include "platform/engine/engine.h"

namespace brawlnova {

Engine* Component::engine() const { return node_ ? node_->engine() : nullptr; }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (node_) node_->RefreshComponent(*this, node_->engine() && node_->activeInHierarchy() && !node_->destroying());
}

RoutineId Component::StartRoutine(Routine routine) {
  Engine* e = engine();
  // Refuses with id 0 while not live, since going out of life stops a component's routines only
  // once.
  if (!e || !live_enabled_ || destroying_) return 0;
  return e->StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
  if (Engine* e = engine()) e->StopRoutine(*this, id);
}

void Component::StopAllRoutines() {
  if (Engine* e = engine()) e->StopRoutinesOf(*this);
}

Node::Node(std::string name) : name_(std::move(name)) {}

Node::~Node() = default;

Node* Node::AddChild(std::string name) { return Adopt(std::make_unique<Node>(std::move(name))); }

Node* Node::Adopt(std::unique_ptr<Node> child) {
  Node* raw = child.get();
  raw->parent_ = this;
  children_.push_back(std::move(child));
  // The engine comes before Refresh, which treats a node without one as not live and would wake
  // nothing.
  raw->SetEngine(engine_);
  raw->Refresh();
  return raw;
}

std::unique_ptr<Node> Node::Detach() {
  if (!parent_) return nullptr;
  auto& siblings = parent_->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& n) { return n.get() == this; });
  std::unique_ptr<Node> self = std::move(*it);
  siblings.erase(it);
  parent_ = nullptr;
  Refresh();  // no longer live: components are disabled
  SetEngine(nullptr);
  return self;
}

void Node::SetParent(Node* newParent) {
  if (newParent == parent_ || !newParent) return;
  Engine* keepEngine = newParent->engine_;
  std::unique_ptr<Node> self;
  if (parent_) {
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& n) { return n.get() == this; });
    // Ownership is moved out before the erase; erasing the slot while it still held the node would
    // delete it.
    self = std::move(*it);
    siblings.erase(it);
  } else {
    return;  // a root is owned elsewhere; use Adopt
  }
  parent_ = newParent;
  newParent->children_.push_back(std::move(self));
  SetEngine(keepEngine);
  // Components that are live under both parents get no callbacks from the move.
  Refresh();
}

int Node::SiblingIndex() const {
  if (!parent_) return 0;
  const auto& siblings = parent_->children_;
  for (size_t i = 0; i < siblings.size(); ++i) {
    if (siblings[i].get() == this) return static_cast<int>(i);
  }
  return 0;
}

// Walks down by child name, taking the first match in sibling order, inactive nodes included.
// Empty parts are skipped, so "A//B" equals "A/B", and an empty path returns this node.
Node* Node::Find(std::string_view path) const {
  const Node* node = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (part.empty()) continue;
    const Node* next = nullptr;
    for (const auto& child : node->children_) {
      if (child->name_ == part && !child->destroying_) {
        next = child.get();
        break;
      }
    }
    if (!next) return nullptr;
    node = next;
  }
  return const_cast<Node*>(node);
}

std::string Node::Path() const {
  std::string path = name_;
  // Stops below the topmost node, whose name is left out: a Button in Menu under the scene root
  // gives "Scene/Menu/Button".
  for (const Node* p = parent_; p && p->parent_; p = p->parent_) path = p->name_ + "/" + path;
  return path;
}

bool Node::activeInHierarchy() const {
  for (const Node* n = this; n; n = n->parent_) {
    if (!n->active_) return false;
  }
  return true;
}

void Node::SetActive(bool active) {
  if (active_ == active) return;
  active_ = active;
  Refresh();
}

void Node::AttachComponent(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->node_ = this;
  components_.push_back(std::move(component));
  // Outside a live tree nothing is called yet; Awake then waits for the Refresh that finds the
  // node live.
  RefreshComponent(*raw, engine_ && activeInHierarchy() && !destroying_);
}

void Node::SetEngine(Engine* engine) {
  engine_ = engine;
  for (auto& child : children_) child->SetEngine(engine);
}

// Awake runs once, the first time the node is live, even for a disabled component; OnEnable also
// needs enabled_. Each flag is set before its callback, so a nested refresh from inside the
// callback does not repeat it.
void Node::RefreshComponent(Component& c, bool nodeLive) {
  if (c.destroying_) return;
  if (nodeLive && !c.awoken_) {
    c.awoken_ = true;
    c.Awake();
  }
  // Worked out after Awake, which may itself have changed enabled_.
  const bool want = nodeLive && c.enabled_ && c.awoken_;
  if (want && !c.live_enabled_) {
    c.live_enabled_ = true;
    c.OnEnable();
  } else if (!want && c.live_enabled_) {
    c.live_enabled_ = false;
    if (engine_) engine_->StopRoutinesOf(c);
    c.OnDisable();
  }
}

void Node::Refresh() {
  const bool live = engine_ && activeInHierarchy() && !destroying_;
  // Index loops: callbacks may add components or children.
  for (size_t i = 0; i < components_.size(); ++i) RefreshComponent(*components_[i], live);
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->Refresh();
}

void Node::Destroy() {
  if (destroying_) return;
  if (engine_) {
    // The whole subtree is marked at once, so Find and the frame loop skip it from here on, while
    // the memory stays until the engine's destroy pass.
    MarkDestroying();
    engine_->ScheduleDestroy(this);
  } else {
    // A detached tree has no frame to wait for.
    destroying_ = true;
  }
}

void Node::MarkDestroying() {
  destroying_ = true;
  for (auto& c : components_) {
    if (engine_) engine_->StopRoutinesOf(*c);
  }
  for (auto& child : children_) child->MarkDestroying();
}

void Node::DestroyComponent(Component* component) {
  if (!component || component->destroying_) return;
  Node* node = component->node_;
  if (node && node->engine_) {
    node->engine_->StopRoutinesOf(*component);
    node->engine_->ScheduleDestroy(component);
  }
  component->destroying_ = true;
}

void Node::TearDown() {
  // Children go first, so a component's OnDestroy runs after those of the nodes below it.
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->TearDown();
  for (auto& c : components_) TearDownComponent(*c);
}

void Node::TearDownComponent(Component& c) {
  if (c.live_enabled_) {
    c.live_enabled_ = false;
    c.OnDisable();
  }
  // OnDestroy is paired with Awake: a component that never woke gets none, and clearing the flag
  // makes a repeated teardown harmless.
  if (c.awoken_) {
    c.awoken_ = false;
    c.OnDestroy();
  }
}

}  // namespace brawlnova
