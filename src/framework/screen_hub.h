#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/links.h"
#include "platform/ui/event_system.h"
#include "platform/ui/widgets.h"

namespace brawlnova {

class Game;
class GameScreen;
struct ScreenTemplate;
class HubRunner;

// Sounds and music as the game asks for them; there is no audio device here, so
// the requests are kept for the front ends and tests.
struct AudioRequests {
  std::string music;                // the track playing
  std::vector<std::string> sounds;  // effects played since the last StopSounds (last 64)
  int stopCount = 0;
  long long played = 0;             // effects played since the start
};

// The hub's screen machinery, owned by the Game: the current screen, the canvas
// screens go under, the fade, delayed actions, sounds, links and the fight hooks.
struct ScreenHub {
  std::unique_ptr<EventSystem> events;
  GameScreen* currentScreen = nullptr;
  Node* canvas = nullptr;
  HubRunner* runner = nullptr;
  Image* fade = nullptr;  // a full-screen black image over everything; alpha is the fade
  RoutineId transition = 0;
  bool fadingOut = false;  // the transition has not yet replaced the screen: input waits for the next one

  struct DelayedAction {
    std::function<void()> action;
    int steps;
    const Node* owner = nullptr;  // dropped unrun when this node is destroyed first
  };
  std::vector<DelayedAction> localActions;
  std::vector<DelayedAction> synchronizedActions;

  // The screens left on the way here, the latest last, each with the path of the
  // control highlighted when it went: a screen shown again (rebuilt) gets it back.
  struct LeftScreen {
    std::string name;
    std::string highlighted;
  };
  std::vector<LeftScreen> screensLeft;

  AudioRequests audio;
  LinkOpener links;
  std::vector<std::function<void(GameScreen* previous, const ScreenTemplate* next)>> screenChanged;
  // The scene the program opens with, when it is not the main scene.
  std::string firstScene;

  // The fight: installed by the fight's code; without it a started fight only logs.
  std::function<void()> startFight;
  std::function<void()> endFight;
  bool fightRunning = false;
  bool fightSceneShown = false;  // the fight's scene and HUD exist (also after the fight is decided)
  bool fightPaused = false;
};

// Drives the hub from the scene: transitions (fades) run as its routines.
class HubRunner : public Component {
 public:
  // Fades out over `fadeOut` seconds of real time, runs `change`, fades in over `fadeIn`.
  Routine Transition(float fadeOut, float fadeIn, std::function<void()> change);
  void OnDestroy() override;
};

// Builds the engine's scenes and hooks for a booted game: the main scene with the
// hub's canvas and fade, the step handler (screen ticks, delayed actions), layout,
// and the end of frame (stores commit). Loads the first scene at once: the main
// scene, which shows the intro screen, unless the game registered another.
void StartScreens(Game& game);
// The same frame loop for a game without screens: clocks, delayed actions and
// the end of frame, no canvas and no screen.
void StartClocks(Game& game);

// The hub's one tick: the current screen's DoFixedUpdate and, unless paused, the
// delayed actions. Run by the engine once per step (once per frame while paused).
void HubTick(Game& game, bool paused);

// Steps for a delay in seconds: floor(seconds x fps), or 1 when the fixed step is zero.
int DelaySteps(float seconds, float fps, double fixedStep);

// DelaySynchronizedAction for an action that belongs to a node (a screen's own
// next step): the action is dropped, unrun, when the node is destroyed first.
void DelaySynchronizedActionOf(Node& owner, std::function<void()> action, float seconds);

LinkOpener& Links();
AudioRequests& Audio();

}  // namespace brawlnova
