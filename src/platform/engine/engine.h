#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/input.h"
#include "platform/engine/node.h"

namespace brawlnova {

class Log;
class EventSystem;

// A background scene load. Loading finishes in the frame after it was asked; the
// scene is then held back until allowSceneActivation is true, and activates at the
// end of that frame.
struct SceneLoad {
  std::string sceneName;
  float progress = 0;  // 0.9 once loaded and waiting for activation, 1 when done
  bool allowSceneActivation = true;
  bool isDone = false;
};

// The engine: the scene tree, the clocks and the frame loop.
//
// RunFrame(realSeconds) runs, in order: input; the simulation steps owed (fixed
// step 1/fps of scaled time, at most maxStepsPerFrame; while the time scale is zero,
// one paused tick per frame for the step handler only); Start and Update; routines;
// end-of-frame routines; deferred destruction; scene activation; layout and drawing.
class Engine {
 public:
  using SceneBuilder = std::function<void(Node& sceneRoot)>;

  explicit Engine(Log* log = nullptr);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Clocks.
  double time() const { return time_; }            // game time, scaled
  double realTime() const { return realTime_; }    // unscaled time since start
  double deltaTime() const { return deltaTime_; }  // scaled length of this frame
  double unscaledDeltaTime() const { return unscaledDeltaTime_; }
  long long frameCount() const { return frameCount_; }
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  double fixedDeltaTime() const { return fixedDeltaTime_; }
  void SetFixedDeltaTime(double step) { fixedDeltaTime_ = step < 0 ? 0 : step; }
  int maxStepsPerFrame = 8;

  void RunFrame(double realSeconds);

  // Called once per simulation step (paused = false) or, while the time scale is
  // zero, once per frame (paused = true).
  std::function<void(bool paused)> stepHandler;
  // Turns the frame's input events into UI actions.
  std::function<void(const std::vector<InputEvent>&)> inputHandler;
  // Layout and drawing, then the end of the frame (stores commit there).
  std::vector<std::function<void()>> renderers;
  std::function<void()> endFrameHandler;

  // Input from a front end, handled in the next frame's input phase.
  void PushInput(const InputEvent& event) { pendingInput_.push_back(event); }
  MenuInput& menuInput() { return menuInput_; }

  // The platform's graphics quality level (front ends may use it; the terminal does not).
  int qualityLevel = 0;
  // Screen size in pixels, as the front end reports it.
  float screenWidth = 1280, screenHeight = 720;

  // Scenes.
  Node& sceneRoot() { return *sceneRoot_; }
  Node& persistentRoot() { return *persistentRoot_; }  // survives scene changes
  const std::string& sceneName() const { return sceneName_; }
  void RegisterScene(const std::string& name, SceneBuilder builder);
  bool HasScene(const std::string& name) const { return scenes_.count(name) > 0; }
  // Replaces the scene at the end of the current frame. False for an unknown name.
  bool LoadScene(const std::string& name);
  // Builds the named scene now, replacing the current one at once (start-up).
  bool LoadSceneNow(const std::string& name);
  std::shared_ptr<SceneLoad> LoadSceneAsync(const std::string& name);
  // Told the name of each scene once it has been built.
  std::vector<std::function<void(const std::string&)>> sceneLoaded;

  bool quitRequested = false;
  // The UI's selection and pointer handling, when a UI is installed.
  EventSystem* eventSystem = nullptr;

  // Ends every routine and destroys the whole tree, with the components told.
  void Shutdown();

  Log* log() const { return log_; }
  void WriteLog(const std::string& line);

  // Routine bookkeeping, used by Component.
  RoutineId StartRoutine(Component& owner, Routine routine);
  void StopRoutine(Component& owner, RoutineId id);
  void StopRoutinesOf(Component& owner);
  void ScheduleDestroy(Node* node);
  void ScheduleDestroy(Component* component);

 private:
  struct RoutineEntry {
    RoutineId id;
    Component* owner;
    Routine::Handle handle;
    bool cancelled = false;
    bool running = false;
  };
  enum class Phase { Idle, Input, Fixed, Update, Routines, EndOfFrame, Destroy, Render };

  // Runs Start before a live component's first step or update; false when the
  // component is not (or no longer) live and must be skipped.
  static bool ReadyToRun(Component& c);

  friend void routine_detail::BeginWait(Routine::promise_type&, RoutineWait);
  friend double routine_detail::GameTimeOf(const Routine::promise_type&);
  friend double routine_detail::RealTimeOf(const Routine::promise_type&);

  void CollectComponents(Node& node, std::vector<Component*>& out);
  void RunRoutines(bool endOfFrame);
  bool Ready(const RoutineWait& wait, bool endOfFrame) const;
  void Resume(RoutineEntry& entry);
  void PurgeRoutines();
  void DestroyPending();
  void ActivateScenes();
  void BuildScene(const std::string& name);

  Log* log_;
  double time_ = 0, realTime_ = 0, deltaTime_ = 0, unscaledDeltaTime_ = 0;
  double fixedDeltaTime_ = 1.0 / 60.0;
  double accumulator_ = 0;
  float timeScale_ = 1;
  long long frameCount_ = 0;
  Phase phase_ = Phase::Idle;

  std::vector<InputEvent> pendingInput_;
  MenuInput menuInput_;
  bool steppedSinceInput_ = true;  // a simulation step has had the chance to read this frame's presses

  std::unique_ptr<Node> root_;
  Node* sceneRoot_ = nullptr;
  Node* persistentRoot_ = nullptr;
  std::string sceneName_;
  std::map<std::string, SceneBuilder> scenes_;
  std::string pendingScene_;
  std::vector<std::shared_ptr<SceneLoad>> loads_;

  std::vector<RoutineEntry> routines_;
  RoutineId nextRoutineId_ = 1;
  std::vector<Node*> destroyNodes_;
  std::vector<Component*> destroyComponents_;
  std::vector<Component*> scratch_;
};

}  // namespace brawlnova
