/*
 * Drives the node tree, the clocks, coroutine routines and scene changes, all advanced by one call
 * per frame. Component callbacks only mark or queue work: cancelled routines wait for
 * PurgeRoutines, destroyed nodes and components for DestroyPending, and requested scenes for
 * ActivateScenes. The frame therefore runs callbacks first and frees objects later, which keeps
 * the raw pointers gathered for a pass usable. Routines tie into the clocks through the frame
 * number and phase stamped on each wait.
 */
#include "platform/engine/engine.h"

#include <algorithm>

#include "platform/log.h"

namespace brawlnova {

namespace {
// Clocks are sums of frame lengths and waits often come from floats; a wait of
// exactly N frames must not miss its frame by rounding.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

namespace routine_detail {
// The stamp lets Ready tell a wait begun in this frame from an older one, and a wait begun in the
// end-of-frame phase from one begun earlier in the frame. Without an engine the frame stays 0.
void BeginWait(Routine::promise_type& promise, RoutineWait wait) {
  Engine* engine = promise.engine;
  if (engine) {
    wait.frame = engine->frameCount_;
    wait.fromEndOfFrame = engine->phase_ == Engine::Phase::EndOfFrame;
  }
  promise.wait = std::move(wait);
}
double GameTimeOf(const Routine::promise_type& promise) { return promise.engine ? promise.engine->time_ : 0; }
double RealTimeOf(const Routine::promise_type& promise) { return promise.engine ? promise.engine->realTime_ : 0; }
}  // namespace routine_detail

Engine::Engine(Log* log) : log_(log) {
  root_ = std::make_unique<Node>("Root");
  root_->SetEngine(this);
  sceneRoot_ = root_->AddChild("Scene");
  persistentRoot_ = root_->AddChild("DontDestroyOnLoad");
}

Engine::~Engine() { Shutdown(); }

void Engine::WriteLog(const std::string& line) {
  if (log_) log_->Write(line);
}

// A second call returns early because root_ is already gone, so the destructor may follow an
// explicit Shutdown. Routines are purged before the teardown, while the components they belong to
// still exist.
void Engine::Shutdown() {
  if (!root_) return;
  for (auto& entry : routines_) entry.cancelled = true;
  PurgeRoutines();
  root_->TearDown();
  for (auto& entry : routines_) {
    if (entry.handle) entry.handle.destroy();
  }
  routines_.clear();
  destroyNodes_.clear();
  destroyComponents_.clear();
  root_.reset();
  sceneRoot_ = persistentRoot_ = nullptr;
}

// Parents come before their children, and an inactive or dying node cuts off its whole subtree.
void Engine::CollectComponents(Node& node, std::vector<Component*>& out) {
  if (!node.active_ || node.destroying_) return;
  for (auto& c : node.components_) {
    if (c->live_enabled_ && !c->destroying_) out.push_back(c.get());
  }
  for (auto& child : node.children_) CollectComponents(*child, out);
}

// Liveness is tested again here because an earlier component in the same batch may have disabled
// or destroyed this one. It is tested once more after Start, which may do the same to its own
// component.
bool Engine::ReadyToRun(Component& c) {
  auto live = [&c] { return c.live_enabled_ && !c.destroying_ && !c.node_->destroying_; };
  if (!live()) return false;
  if (!c.started_) {
    c.started_ = true;
    c.Start();
  }
  return live();
}

void Engine::RunFrame(double realSeconds) {
  if (!root_) return;
  if (realSeconds < 0) realSeconds = 0;
  // Counting up first makes a wait stamped in frame 5 eligible from frame 6, since Ready asks for
  // a greater count.
  ++frameCount_;
  unscaledDeltaTime_ = realSeconds;
  realTime_ += realSeconds;
  deltaTime_ = realSeconds * timeScale_;
  time_ += deltaTime_;

  phase_ = Phase::Input;
  // Presses survive when no step ran since the last input phase. With 1/60 s steps and 5 ms
  // frames, a press can wait several frames for a step to read it.
  menuInput_.BeginFrame(!steppedSinceInput_);
  steppedSinceInput_ = false;
  std::vector<InputEvent> events;
  // Swapping first leaves events pushed by the handler in an empty queue for the next frame.
  events.swap(pendingInput_);
  for (const InputEvent& event : events) {
    // Sizes are applied ahead of the handler, so it sees the last size of the batch for every
    // event in it.
    if (event.kind == InputEvent::Kind::Resize) {
      screenWidth = event.x;
      screenHeight = event.y;
    }
  }
  if (inputHandler) inputHandler(events);

  phase_ = Phase::Fixed;
  if (timeScale_ > 0 && fixedDeltaTime_ > 0) {
    accumulator_ += deltaTime_;
    int steps = 0;
    // With 1/60 s steps, a 0.04 s frame runs two steps and carries about 0.0067 s over. A 0.2 s
    // frame owes twelve: eight run at the default limit and the remaining time is dropped.
    while (accumulator_ + kTimeEpsilon >= fixedDeltaTime_) {
      if (steps == maxStepsPerFrame) {
        accumulator_ = 0;  // too far behind: drop the rest rather than spiral
        break;
      }
      accumulator_ -= fixedDeltaTime_;
      ++steps;
      scratch_.clear();
      CollectComponents(*root_, scratch_);
      std::vector<Component*> batch;
      batch.swap(scratch_);
      for (Component* c : batch) {
        if (!ReadyToRun(*c)) continue;  // Start comes before the first step too
        c->FixedUpdate();
      }
      steppedSinceInput_ = true;
      if (stepHandler) stepHandler(false);
    }
    // The epsilon may grant a step slightly early and leave a tiny negative remainder.
    if (accumulator_ < 0) accumulator_ = 0;
  } else {
    steppedSinceInput_ = true;
    if (stepHandler) stepHandler(true);
  }

  phase_ = Phase::Update;
  scratch_.clear();
  CollectComponents(*root_, scratch_);
  {
    std::vector<Component*> batch;
    batch.swap(scratch_);
    for (Component* c : batch) {
      if (!ReadyToRun(*c)) continue;
      c->Update();
    }
  }

  phase_ = Phase::Routines;
  RunRoutines(false);
  phase_ = Phase::EndOfFrame;
  RunRoutines(true);

  phase_ = Phase::Destroy;
  DestroyPending();
  ActivateScenes();
  // Scene builders and listeners may have destroyed nodes; this removes them before anything is
  // drawn.
  DestroyPending();

  phase_ = Phase::Render;
  for (auto& render : renderers) render();
  phase_ = Phase::Idle;
  if (endFrameHandler) endFrameHandler();
}

// Returns 0 when there is nothing to run; real ids start at 1. A routine that ends during its
// first run still gets an id, and its entry is purged later.
RoutineId Engine::StartRoutine(Component& owner, Routine routine) {
  if (!routine.valid() || routine.done()) return 0;
  RoutineEntry entry;
  entry.id = nextRoutineId_++;
  entry.owner = &owner;
  entry.handle = routine.Release();
  entry.handle.promise().engine = this;
  routines_.push_back(entry);
  // Runs at once up to its first wait, like a call.
  Resume(routines_.back());
  return entry.id;
}

// Only marks the entry, because a routine may stop itself while its coroutine is still executing.
void Engine::StopRoutine(Component& owner, RoutineId id) {
  for (auto& entry : routines_) {
    if (entry.id == id && entry.owner == &owner) entry.cancelled = true;
  }
}

void Engine::StopRoutinesOf(Component& owner) {
  for (auto& entry : routines_) {
    if (entry.owner == &owner) entry.cancelled = true;
  }
}

bool Engine::Ready(const RoutineWait& wait, bool endOfFrame) const {
  using Kind = RoutineWait::Kind;
  if (wait.kind == Kind::EndOfFrame) {
    if (!endOfFrame) return false;
    // A wait begun in the update or routine phase ends in the same frame; one begun during the
    // end-of-frame phase waits for the next, or a loop on EndOfFrame could run again at once.
    return frameCount_ > wait.frame || !wait.fromEndOfFrame;
  }
  if (endOfFrame) return false;
  if (frameCount_ <= wait.frame) return false;  // never in the frame the wait began
  switch (wait.kind) {
    case Kind::None:
    case Kind::NextFrame: return true;
    // Six frames of 1/60 s may sum to just under 0.1; the epsilon still ends a 0.1 s wait on the
    // sixth.
    case Kind::GameTime: return time_ + kTimeEpsilon >= wait.until;
    case Kind::RealTime: return realTime_ + kTimeEpsilon >= wait.until;
    case Kind::Until: return !wait.predicate || wait.predicate();
    default: return true;
  }
}

void Engine::Resume(RoutineEntry& entry) {
  // Resumes the innermost awaited routine; entries may be appended meanwhile, so
  // the entry is found again by id afterwards.
  const RoutineId id = entry.id;
  Routine::Handle leaf = entry.handle;
  while (leaf.promise().child) leaf = leaf.promise().child;
  entry.running = true;
  leaf.resume();
  for (auto& e : routines_) {
    if (e.id == id) {
      e.running = false;
      // Tests the outermost routine: a finished child only hands control back to its parent.
      if (e.handle.done()) e.cancelled = true;
      break;
    }
  }
}

void Engine::RunRoutines(bool endOfFrame) {
  // Routines started during this pass have already run to their first wait, so they are left for a
  // later pass.
  const size_t count = routines_.size();
  for (size_t i = 0; i < count && i < routines_.size(); ++i) {
    RoutineEntry& entry = routines_[i];
    if (entry.cancelled || entry.running) continue;
    Routine::Handle leaf = entry.handle;
    while (leaf.promise().child) leaf = leaf.promise().child;
    if (!Ready(leaf.promise().wait, endOfFrame)) continue;
    // Resume may append entries and move the vector: copy the index, not the reference.
    Resume(routines_[i]);
  }
  PurgeRoutines();
}

void Engine::PurgeRoutines() {
  auto it = std::remove_if(routines_.begin(), routines_.end(), [](RoutineEntry& e) {
    // A running coroutine must not be destroyed, as it is not suspended; its entry stays for a
    // later purge.
    if (!e.cancelled || e.running) return false;
    e.handle.destroy();  // destroys awaited child routines with it
    return true;
  });
  routines_.erase(it, routines_.end());
}

void Engine::ScheduleDestroy(Node* node) { destroyNodes_.push_back(node); }
void Engine::ScheduleDestroy(Component* component) { destroyComponents_.push_back(component); }

void Engine::DestroyPending() {
  PurgeRoutines();
  // Teardown callbacks may schedule more destruction, so this repeats until both lists stay empty.
  // Components go first, while the nodes that hold them still exist.
  while (!destroyNodes_.empty() || !destroyComponents_.empty()) {
    std::vector<Component*> components;
    components.swap(destroyComponents_);
    for (Component* c : components) {
      Node* node = c->node_;
      Node::TearDownComponent(*c);
      auto& list = node->components_;
      list.erase(std::remove_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }), list.end());
    }
    std::vector<Node*> nodes;
    nodes.swap(destroyNodes_);
    // A node may sit under another one being destroyed; tear down each root once.
    std::vector<Node*> roots;
    // If A and its child B are both listed, only A is kept, and B is freed with it. A node listed
    // twice is kept once.
    for (Node* n : nodes) {
      bool underOther = false;
      for (Node* p = n->parent_; p; p = p->parent_) {
        if (std::find(nodes.begin(), nodes.end(), p) != nodes.end()) underOther = true;
      }
      if (!underOther && std::find(roots.begin(), roots.end(), n) == roots.end()) roots.push_back(n);
    }
    // Every root is torn down before any is freed, so callbacks can still reach the other dying
    // nodes. The purge in between ends routines cancelled by the teardown while their owners still
    // exist.
    for (Node* n : roots) n->TearDown();
    PurgeRoutines();
    for (Node* n : roots) {
      if (n->parent_) {
        auto& siblings = n->parent_->children_;
        siblings.erase(std::remove_if(siblings.begin(), siblings.end(), [n](const auto& p) { return p.get() == n; }),
                       siblings.end());
      }
    }
  }
}

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) { scenes_[name] = std::move(builder); }

bool Engine::LoadScene(const std::string& name) {
  if (!scenes_.count(name)) {
    WriteLog("Scene '" + name + "' couldn't be loaded because it has not been added to the build settings");
    return false;
  }
  // A later request in the same frame replaces this one.
  pendingScene_ = name;
  return true;
}

// The old scene's nodes are freed inside this call, so callers must not keep pointers into it.
bool Engine::LoadSceneNow(const std::string& name) {
  if (!scenes_.count(name)) {
    WriteLog("Scene '" + name + "' couldn't be loaded because it has not been added to the build settings");
    return false;
  }
  BuildScene(name);
  return true;
}

std::shared_ptr<SceneLoad> Engine::LoadSceneAsync(const std::string& name) {
  if (!scenes_.count(name)) {
    WriteLog("Scene '" + name + "' couldn't be loaded because it has not been added to the build settings");
    return nullptr;
  }
  auto load = std::make_shared<SceneLoad>();
  load->sceneName = name;
  loads_.push_back(load);
  return load;
}

void Engine::BuildScene(const std::string& name) {
  for (auto& child : sceneRoot_->children_) {
    if (!child->destroying_) child->Destroy();
  }
  // Flushes at once so the builder starts without the old scene's nodes.
  DestroyPending();
  sceneName_ = name;
  scenes_[name](*sceneRoot_);
  // Iterates over a copy, so a listener may add or remove listeners.
  for (auto& listener : std::vector(sceneLoaded)) {
    if (listener) listener(name);
  }
}

void Engine::ActivateScenes() {
  // Loads advance one stage per frame: loaded (0.9), then activated when allowed.
  std::vector<std::shared_ptr<SceneLoad>> loads = loads_;
  for (auto& load : loads) {
    // A load requested during Update in frame 10 reaches 0.9 at the end of frame 10 and is built
    // at the end of frame 11 if activation is allowed.
    if (load->progress < 0.9f) {
      load->progress = 0.9f;
      continue;
    }
    if (!load->allowSceneActivation) continue;
    BuildScene(load->sceneName);
    load->progress = 1;
    load->isDone = true;
    loads_.erase(std::find(loads_.begin(), loads_.end(), load));
  }
  // Runs after the background loads, so a LoadScene request decides which scene remains. The name
  // is cleared before building, which keeps a request made by the builder for the next frame.
  if (!pendingScene_.empty()) {
    std::string name;
    name.swap(pendingScene_);
    BuildScene(name);
  }
}

}  // namespace brawlnova
