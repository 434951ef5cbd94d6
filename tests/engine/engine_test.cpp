/*
 * Drives the engine one RunFrame at a time with chosen frame lengths and compares what happened
 * with exact journals, counters and frame numbers. Probe writes lifecycle calls into a journal,
 * while RoutineHost writes the frame count at which its routines start or resume. The lookup test
 * needs only a lone Node; the others each build their own Engine. Containers that components write
 * to during shutdown are declared before the engine, because locals are destroyed in reverse
 * order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/engine.h"

namespace brawlnova {
namespace {

// At this length 0.1 s is 6 frames and 0.5 s is 30, which is where the expected frame numbers
// below come from.
constexpr double kFrame = 1.0 / 60.0;

// Records its lifecycle calls into a shared journal.
class Probe : public Component {
 public:
  explicit Probe(std::vector<std::string>* journal, std::string name = "probe")
      : journal_(journal), name_(std::move(name)) {}
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  // Only counted, not journaled, so the exact journal comparisons hold lifecycle changes and not
  // one entry per frame.
  void Update() override { ++updates; }
  void FixedUpdate() override {
    // The post-increment makes the condition true for the first step only; later steps still count
    // but add no entry.
    if (fixedUpdates++ == 0) Note("first FixedUpdate");
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  int updates = 0, fixedUpdates = 0;

 private:
  void Note(const char* what) { journal_->push_back(name_ + "." + what); }
  // Not owned. It must outlive the probe, since OnDisable and OnDestroy still write through it
  // during teardown.
  std::vector<std::string>* journal_;
  std::string name_;
};

// A component whose routines report the frame at which each step ran.
class RoutineHost : public Component {
 public:
  std::vector<long long> frames;
  long long Now() const { return engine()->frameCount(); }
  Routine WaitSeconds(double s) {
    // Runs inside StartRoutine, before the first wait, so the first entry is the starting frame
    // and the second the frame of resumption.
    frames.push_back(Now());
    co_await Seconds{s};
    frames.push_back(Now());
  }
  Routine WaitRealSeconds(double s) {
    co_await RealSeconds{s};
    frames.push_back(Now());
  }
  Routine EveryFrame(int count) {
    for (int i = 0; i < count; ++i) {
      // The wait comes before the entry, so the starting frame is not recorded: a count of 3
      // started on frame 1 gives 2, 3, 4.
      co_await NextFrame{};
      frames.push_back(Now());
    }
  }
  Routine Child(std::vector<std::string>* out) {
    out->push_back("child begins");
    co_await NextFrame{};
    out->push_back("child ends");
  }
  Routine Parent(std::vector<std::string>* out) {
    out->push_back("parent begins");
    co_await Child(out);
    out->push_back("parent continues");
  }
  Routine WaitUntil(const bool* flag) {
    // The lambda copies the pointer, not the bool, so a later change by the caller is seen. The
    // flag must stay alive until the wait ends.
    co_await Until{[flag] { return *flag; }};
    frames.push_back(Now());
  }
};

// Components of several shapes for the component lookups: a second base beside
// Component (at an offset from it), a subclass, and a stranger.
struct Tagged {
  virtual ~Tagged() = default;
  int tag = 7;
};
class Plain : public Component {};
class PlainKind : public Plain {};
class WithTag : public Component, public Tagged {};
class Stranger : public Component {};

// Lookups by type answer as dynamic_cast does, the first time and every time after.
TEST(Engine, ComponentLookupsAnswerAsACastDoesEveryTime) {
  Node node("n");
  auto* plain = node.AddComponent<Plain>();
  auto* kind = node.AddComponent<PlainKind>();
  auto* tagged = node.AddComponent<WithTag>();
  for (int round = 0; round < 3; ++round) {
    // The node also holds a PlainKind, which is a Plain too; the component added first is the one
    // expected.
    EXPECT_EQ(node.GetComponent<Plain>(), plain);
    EXPECT_EQ(node.GetComponent<PlainKind>(), kind);
    EXPECT_EQ(node.GetComponent<Stranger>(), nullptr);
    Tagged* tag = node.GetComponent<Tagged>();
    // An ASSERT, because the next line dereferences the pointer.
    ASSERT_EQ(tag, static_cast<Tagged*>(tagged)) << "a second base is found at its own address";
    EXPECT_EQ(tag->tag, 7);
    // The node's own components count, and the subclass instance is included, in the order they
    // were added.
    EXPECT_EQ(node.GetComponentsInChildren<Plain>(true), (std::vector<Plain*>{plain, kind}));
    // Covers misses as well as hits: the Plain component must give null for both Tagged and
    // PlainKind.
    for (const auto& c : node.components()) {
      EXPECT_EQ(ComponentAs<Tagged>(c.get()), dynamic_cast<Tagged*>(c.get()));
      EXPECT_EQ(ComponentAs<PlainKind>(c.get()), dynamic_cast<PlainKind*>(c.get()));
    }
  }
  EXPECT_EQ(ComponentAs<Plain>(nullptr), nullptr);
}

TEST(Engine, ComponentLifecycleRunsInOrderAndDestructionWaitsForTheFrameEnd) {
  std::vector<std::string> journal;  // outlives the engine, whose shutdown reports to it
  Engine engine;
  Node* node = engine.sceneRoot().AddChild("A");
  // The parent is already in the live scene, so Awake and OnEnable run within AddComponent itself,
  // while Start waits for the next frame.
  Probe* probe = node->AddComponent<Probe>(&journal);
  EXPECT_EQ(journal, (std::vector<std::string>{"probe.Awake", "probe.OnEnable"}));

  engine.RunFrame(kFrame);
  EXPECT_EQ(journal, (std::vector<std::string>{"probe.Awake", "probe.OnEnable", "probe.Start",
                                               "probe.first FixedUpdate"}));
  EXPECT_EQ(probe->updates, 1);
  EXPECT_EQ(probe->fixedUpdates, 1);

  // The enable callbacks fire during SetActive, so the journal is checked without running a frame
  // in between.
  node->SetActive(false);
  EXPECT_EQ(journal.back(), "probe.OnDisable");
  engine.RunFrame(kFrame);
  EXPECT_EQ(probe->updates, 1) << "an inactive node is not updated";
  node->SetActive(true);
  EXPECT_EQ(journal.back(), "probe.OnEnable");

  node->Destroy();
  EXPECT_EQ(engine.sceneRoot().Find("A"), nullptr) << "a node being destroyed is no longer found";
  EXPECT_EQ(journal.back(), "probe.OnEnable") << "destruction waits for the end of the frame";
  engine.RunFrame(kFrame);
  // The last two entries are read from the end: the node was active again, so it is disabled first
  // and then destroyed.
  EXPECT_EQ(journal[journal.size() - 2], "probe.OnDisable");
  EXPECT_EQ(journal.back(), "probe.OnDestroy");
  EXPECT_TRUE(engine.sceneRoot().children().empty());
}

TEST(Engine, DetachedTreesWakeWhenAttachedAndInactiveNodesWakeWhenActivated) {
  std::vector<std::string> journal;  // outlives the engine, whose shutdown reports to it
  Engine engine;
  auto tree = std::make_unique<Node>("Tree");
  Node* hidden = tree->AddChild("Hidden");
  hidden->SetActive(false);
  tree->AddComponent<Probe>(&journal, "tree");
  hidden->AddComponent<Probe>(&journal, "hidden");
  EXPECT_TRUE(journal.empty()) << "nothing runs outside a live scene";
  // Adopt takes over the tree. Only the owning pointer moves, not the nodes, so the raw pointer to
  // the hidden child stays valid.
  engine.sceneRoot().Adopt(std::move(tree));
  EXPECT_EQ(journal, (std::vector<std::string>{"tree.Awake", "tree.OnEnable"}));
  hidden->SetActive(true);
  EXPECT_EQ(journal.back(), "hidden.OnEnable");
  // Find takes a path relative to the node it is called on, while Path also includes the root's
  // own name.
  EXPECT_EQ(engine.sceneRoot().Find("Tree/Hidden"), hidden);
  EXPECT_EQ(hidden->Path(), "Scene/Tree/Hidden");
}

struct StepCase {
  double frameSeconds;
  float timeScale;
  int frames;
  int expectedSteps;
  int expectedPausedTicks;
};

class EngineSteps : public ::testing::TestWithParam<StepCase> {};

// Expected steps are frame length times frames times scale, divided by the 1/60 s step: 60 frames
// of 1/60 s at scale 0.5 give 0.5 s, so 30 steps. The cap breaks this rule: a 1 s frame is worth
// 60 steps but runs 8, so two frames give 16.
TEST_P(EngineSteps, FixedStepsFollowScaledTimeAndAPausedGameTicksOncePerFrame) {
  const StepCase c = GetParam();
  Engine engine;
  engine.SetFixedDeltaTime(1.0 / 60.0);
  engine.SetTimeScale(c.timeScale);
  int steps = 0, paused = 0;
  // The conditional yields a reference to one of the two counters, so each call raises exactly one
  // of them.
  engine.stepHandler = [&](bool isPaused) { (isPaused ? paused : steps)++; };
  for (int i = 0; i < c.frames; ++i) engine.RunFrame(c.frameSeconds);
  EXPECT_EQ(steps, c.expectedSteps);
  EXPECT_EQ(paused, c.expectedPausedTicks);
  EXPECT_NEAR(engine.realTime(), c.frameSeconds * c.frames, 1e-9);
  // Holds for the capped case too: game time reaches 2 s although only 16 steps ran, so the cap
  // limits steps and not the clock.
  EXPECT_NEAR(engine.time(), c.frameSeconds * c.frames * c.timeScale, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Clocks, EngineSteps,
                         ::testing::Values(StepCase{1.0 / 60, 1, 60, 60, 0},    // one step per frame
                                           StepCase{1.0 / 30, 1, 30, 60, 0},    // two per slow frame
                                           StepCase{1.0 / 120, 1, 120, 60, 0},  // one every other frame
                                           StepCase{1.0 / 60, 0.5f, 60, 30, 0}, // slow motion
                                           StepCase{1.0 / 60, 0, 45, 0, 45},    // paused
                                           StepCase{1.0, 1, 2, 16, 0}));        // capped at 8 per frame

TEST(Engine, ARoutineOfHalfASecondAtSixtyFramesResumesOnTheThirtiethFrame) {
  Engine engine;
  auto* host = engine.sceneRoot().AddChild("Host")->AddComponent<RoutineHost>();
  engine.RunFrame(kFrame);  // frame 1: started from here
  host->StartRoutine(host->WaitSeconds(0.5));
  ASSERT_EQ(host->frames, (std::vector<long long>{1})) << "a routine runs at once up to its first wait";
  // After 29 frames 29/60 s has passed, about 0.483 s, which is short of the wait; the next frame
  // completes it, on frame 31.
  for (int i = 0; i < 29; ++i) engine.RunFrame(kFrame);
  EXPECT_EQ(host->frames.size(), 1u) << "not yet at frame 30";
  engine.RunFrame(kFrame);
  EXPECT_EQ(host->frames, (std::vector<long long>{1, 31}));
}

TEST(Engine, GameTimeWaitsStopWithTheTimeScaleButRealTimeWaitsGoOn) {
  Engine engine;
  auto* host = engine.sceneRoot().AddChild("Host")->AddComponent<RoutineHost>();
  engine.SetTimeScale(0);
  host->StartRoutine(host->WaitSeconds(0.1));
  host->StartRoutine(host->WaitRealSeconds(0.1));
  for (int i = 0; i < 6; ++i) engine.RunFrame(kFrame);
  // The 0 is written by WaitSeconds as it starts; WaitRealSeconds writes only on resuming, on
  // frame 6.
  EXPECT_EQ(host->frames, (std::vector<long long>{0, 6})) << "only the real-time wait ended";
  engine.SetTimeScale(1);
  for (int i = 0; i < 6; ++i) engine.RunFrame(kFrame);
  // The paused frames counted nothing toward the game-time wait, so it needs its full 6 frames
  // from here and ends on frame 12.
  EXPECT_EQ(host->frames, (std::vector<long long>{0, 6, 12}));
}

TEST(Engine, NestedRoutinesUntilAndNextFrameResumeOnTheExpectedFrames) {
  Engine engine;
  auto* host = engine.sceneRoot().AddChild("Host")->AddComponent<RoutineHost>();
  std::vector<std::string> order;
  host->StartRoutine(host->Parent(&order));
  // Awaiting the child runs it at once up to its own first wait, all within StartRoutine.
  EXPECT_EQ(order, (std::vector<std::string>{"parent begins", "child begins"}));
  engine.RunFrame(kFrame);
  // The parent continues in the same frame in which the child ends, with no extra frame between
  // them.
  EXPECT_EQ(order, (std::vector<std::string>{"parent begins", "child begins", "child ends", "parent continues"}));

  bool flag = false;
  host->StartRoutine(host->WaitUntil(&flag));
  host->StartRoutine(host->EveryFrame(3));
  engine.RunFrame(kFrame);
  engine.RunFrame(kFrame);
  // Both routines started on frame 1, and frames 2 and 3 ran with the flag down. Frame 4 is the
  // first to see it raised, and frame 5 shows that neither routine writes again.
  flag = true;
  engine.RunFrame(kFrame);
  engine.RunFrame(kFrame);
  EXPECT_EQ(host->frames, (std::vector<long long>{2, 3, 4, 4})) << "three NextFrames, then Until on frame 4";
}

TEST(Engine, RoutinesEndWithTheirOwnerAndNeverResumeAfterDestroy) {
  std::vector<long long> resumed;  // outlives the component
  struct Ticker : Component {
    std::vector<long long>* sink = nullptr;
    Routine Tick() {
      // Never returns by itself, so only the end of its owner can stop the entries.
      while (true) {
        co_await NextFrame{};
        sink->push_back(engine()->frameCount());
      }
    }
  };
  // Destroys its target during the update phase of the next frame.
  struct Destroyer : Component {
    Node* target = nullptr;
    void Update() override {
      if (target) target->Destroy();
      // Cleared so that Destroy is called once and later updates do not touch a node that is gone.
      target = nullptr;
    }
  };
  Engine engine;
  Node* node = engine.sceneRoot().AddChild("Host");
  auto* ticker = node->AddComponent<Ticker>();
  ticker->sink = &resumed;
  ticker->StartRoutine(ticker->Tick());
  engine.RunFrame(kFrame);
  ASSERT_EQ(resumed, (std::vector<long long>{1}));
  engine.sceneRoot().AddChild("Destroyer")->AddComponent<Destroyer>()->target = node;
  engine.RunFrame(kFrame);
  // The node is removed only at the end of this frame, so the routine has to stop from the moment
  // of Destroy, not from the removal.
  EXPECT_EQ(resumed, (std::vector<long long>{1})) << "not resumed in the frame of its destruction";
  for (int i = 0; i < 3; ++i) engine.RunFrame(kFrame);
  EXPECT_EQ(resumed, (std::vector<long long>{1}));
  EXPECT_EQ(engine.sceneRoot().Find("Host"), nullptr);

  // Disabling the owner ends its routines too; an inactive owner cannot start one.
  auto* other = engine.sceneRoot().AddChild("Other")->AddComponent<RoutineHost>();
  other->StartRoutine(other->EveryFrame(100));
  other->SetEnabled(false);
  // Enabling again must not revive the old routine, which would otherwise write an entry in the
  // next frame.
  other->SetEnabled(true);
  engine.RunFrame(kFrame);
  EXPECT_TRUE(other->frames.empty());
  other->node().SetActive(false);
  // A result of 0 means that no routine was started.
  EXPECT_EQ(other->StartRoutine(other->EveryFrame(1)), 0);
}

TEST(Engine, EndOfFrameRunsAfterTheFramesRoutines) {
  std::vector<std::string> order;
  Engine engine;
  struct Host : Component {
    // Has no initial value, so it must be set before either routine resumes and writes through it.
    std::vector<std::string>* order;
    Routine Late() {
      co_await EndOfFrame{};
      order->push_back("end of frame " + std::to_string(engine()->frameCount()));
      co_await EndOfFrame{};
      order->push_back("end of frame " + std::to_string(engine()->frameCount()));
    }
    Routine Next() {
      co_await NextFrame{};
      order->push_back("next frame " + std::to_string(engine()->frameCount()));
    }
  };
  auto* host = engine.sceneRoot().AddChild("Host")->AddComponent<Host>();
  host->order = &order;
  // Late is started first yet expected to write second, so the order must come from the phase of
  // the frame and not from the order of starting. Its second wait begins during the end of frame 1
  // and must last until the end of frame 2.
  host->StartRoutine(host->Late());
  host->StartRoutine(host->Next());
  engine.RunFrame(kFrame);
  engine.RunFrame(kFrame);
  EXPECT_EQ(order, (std::vector<std::string>{"next frame 1", "end of frame 1", "end of frame 2"}));
}

TEST(Engine, BackgroundSceneLoadWaitsForActivationToBeAllowed) {
  std::vector<std::string> journal;  // outlives the engine, whose shutdown reports to it
  Engine engine;
  // The callback fills the scene's root when the scene is loaded. It captures the journal by
  // reference, so the journal must still exist then.
  engine.RegisterScene("First", [&](Node& root) { root.AddChild("Consent")->AddComponent<Probe>(&journal, "first"); });
  engine.RegisterScene("Main", [&](Node& root) { root.AddChild("Menu"); });
  ASSERT_TRUE(engine.LoadSceneNow("First"));
  engine.persistentRoot().AddChild("Ads");

  auto load = engine.LoadSceneAsync("Main");
  ASSERT_TRUE(load);
  // Set before any frame runs, so that no frame sees the load with activation allowed.
  load->allowSceneActivation = false;
  engine.RunFrame(kFrame);
  // Progress stops at 0.9 while activation is held back and reaches 1 only when the new scene is
  // in place.
  EXPECT_FLOAT_EQ(load->progress, 0.9f);
  for (int i = 0; i < 10; ++i) engine.RunFrame(kFrame);
  EXPECT_FALSE(load->isDone);
  EXPECT_NE(engine.sceneRoot().Find("Consent"), nullptr) << "held back";

  load->allowSceneActivation = true;
  // One frame is enough for the whole switch: the old scene is destroyed, the new one built and
  // the load marked done.
  engine.RunFrame(kFrame);
  EXPECT_TRUE(load->isDone);
  EXPECT_FLOAT_EQ(load->progress, 1.0f);
  EXPECT_EQ(engine.sceneName(), "Main");
  EXPECT_EQ(engine.sceneRoot().Find("Consent"), nullptr);
  EXPECT_NE(engine.sceneRoot().Find("Menu"), nullptr);
  EXPECT_NE(engine.persistentRoot().Find("Ads"), nullptr) << "the persistent root survives";
  EXPECT_EQ(journal.back(), "first.OnDestroy");

  // An unregistered name is reported through the result, false here and null from the asynchronous
  // call.
  EXPECT_FALSE(engine.LoadScene("Nowhere"));
  EXPECT_EQ(engine.LoadSceneAsync("Nowhere"), nullptr);
}

}  // namespace
}  // namespace brawlnova
