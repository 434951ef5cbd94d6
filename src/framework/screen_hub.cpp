/*
 * Swaps full-screen pages under one canvas and runs what surrounds them: fades, delayed actions,
 * sound requests, the language choice, and the start and end of a fight. Starting a screen or a
 * fight packs the work into a change function, which Transition runs between the fade to black and
 * the fade back, or which runs at once when there is no fade time or active runner. The shared
 * state is the ScreenHub of the current Game. StartScreens installs the engine's handlers and
 * loads the scene that fills in the hub's canvas, runner and fade; HubTick then counts down the
 * delays.
 */
#include "framework/screen_hub.h"

#include <algorithm>
#include <cmath>

#include "framework/fight_hub.h"
#include "framework/game.h"
#include "framework/services.h"
#include "framework/screens/game_screen.h"
#include "framework/screens/game_gui.h"
#include "framework/screens/screen_registry.h"
#include "framework/languages/language_options.h"

namespace brawlnova {

namespace {

constexpr const char* kMainScene = "Pellarium";
// Slack in seconds for the fade's time tests, so that rounding just short of the end does not cost
// one more frame.
constexpr double kFadeEpsilon = 1e-6;

Game& TheGame() { return Game::Current(); }
ScreenHub& Hub() { return TheGame().screens; }
void WriteLogLine(const std::string& line) { TheGame().log.Write(line); }

// A start whose template is missing never strands the player: it is logged and
// the screen it came from stays. With no screen left to stay on (a fight has
// just ended) the main menu opens instead.
void StayForMissingTemplate(const std::string& message) {
  WriteLogLine(message);
  ScreenHub& hub = Hub();
  const bool screenLeft = hub.currentScreen && !hub.currentScreen->node().destroying();
  // The test for mainMenuScreen also prevents endless recursion: starting an unset main menu would
  // lead straight back to this function.
  if (screenLeft || hub.fightRunning || !TheGame().config->gameGUI.mainMenuScreen) return;
  FightHub::StartMainMenuScreen();
}

// Clears a pointer of the hub when the node it points into is destroyed (a scene
// change, or a screen destroyed by other means than HideScreen).
class HubReference : public Component {
 public:
  // The callbacks set in this file compare the hub's pointer with their own object before clearing
  // it, so a node destroyed late cannot wipe the pointer to its successor.
  std::function<void()> onDestroy;
  void OnDestroy() override {
    // The callbacks refer to the hub inside the Game, so none runs when no Game is current.
    if (onDestroy && Game::HasCurrent()) onDestroy();
  }
};

// On a node that owns delayed actions: destroying the node drops them.
class DelayedActionsOwner : public Component {
 public:
  void OnDestroy() override {
    if (!Game::HasCurrent()) return;
    for (auto* list : {&Hub().localActions, &Hub().synchronizedActions}) {
      // Actions without an owner have a null owner and never match, so they stay in the lists.
      std::erase_if(*list, [this](const ScreenHub::DelayedAction& a) { return a.owner == &node(); });
    }
  }
};

// A screen being left keeps the path of its highlighted control, for when it is shown again.
void RememberLeftControl(ScreenHub& hub, GameScreen& screen) {
  EventSystem* events = hub.events.get();
  if (!events) return;
  events->DropAwaited();
  Selectable* selected = events->selected();
  std::string path = selected ? EventSystem::PathUnder(screen.node(), *selected) : "";
  constexpr size_t kKept = 8;
  hub.screensLeft.push_back({screen.node().name(), std::move(path)});
  // Only the latest eight are kept; a ninth pushes out the oldest.
  if (hub.screensLeft.size() > kKept) hub.screensLeft.erase(hub.screensLeft.begin());
}

// A screen come back to (left earlier on the way here) awaits the control it was left with;
// the screens left after it are forgotten.
void ReturnToLeftControl(ScreenHub& hub, Node& shown) {
  EventSystem* events = hub.events.get();
  auto& left = hub.screensLeft;
  // Searches from the latest screen back. With Main, Options and Credits left in that order,
  // showing Options matches at index 1, and the resize leaves only Main. The matched entry goes
  // too, since leaving that screen again adds a new one.
  for (size_t i = left.size(); i-- > 0;) {
    if (left[i].name != shown.name()) continue;
    std::string path = std::move(left[i].highlighted);
    left.resize(i);
    if (!events || path.empty()) return;
    events->AwaitControl(shown, std::move(path));
    events->ResumeAwaited(shown);
    return;
  }
}

void SetFade(float alpha) {
  if (Image* fade = Hub().fade) fade->color.a = alpha < 0 ? 0 : (alpha > 1 ? 1 : alpha);
}

void BuildMainScene(Game& game, Node& root) {
  ScreenHub& hub = game.screens;
  const CanvasScalerSettings& scaler = game.config->gameGUI.canvasScaler;

  Node* hubNode = root.AddChild("FightHub");
  hub.runner = hubNode->AddComponent<HubRunner>();

  Node* canvasNode = root.AddChild("Canvas");
  canvasNode->AddComponent<RectTransform>();
  auto* canvas = canvasNode->AddComponent<Canvas>();
  canvas->useScaler = game.config->gameGUI.useCanvasScaler;
  canvas->referenceWidth = scaler.referenceWidth;
  canvas->referenceHeight = scaler.referenceHeight;
  hub.canvas = canvasNode;
  canvasNode->AddComponent<HubReference>()->onDestroy = [&hub, canvasNode] {
    if (hub.canvas == canvasNode) hub.canvas = nullptr;
  };

  Node* fadeCanvasNode = root.AddChild("FadeCanvas");
  fadeCanvasNode->AddComponent<RectTransform>();
  auto* fadeCanvas = fadeCanvasNode->AddComponent<Canvas>();
  fadeCanvas->sortingOrder = 1000;
  fadeCanvas->useScaler = canvas->useScaler;
  fadeCanvas->referenceWidth = canvas->referenceWidth;
  fadeCanvas->referenceHeight = canvas->referenceHeight;
  Node* fadeNode = fadeCanvasNode->AddChild("Fade");
  fadeNode->AddComponent<RectTransform>();
  hub.fade = fadeNode->AddComponent<Image>();
  hub.fade->color = Color{0, 0, 0, 0};
  hub.fade->hidesControls = false;
  Image* fade = hub.fade;
  fadeNode->AddComponent<HubReference>()->onDestroy = [&hub, fade] {
    if (hub.fade == fade) hub.fade = nullptr;
  };

  // The language is set first because the intro screen's labels read it when they fill. A fade
  // time of 0 shows the intro within this call, so the canvas above must already be in the hub.
  FightHub::SetLanguage();
  FightHub::StartIntroScreen(0);
}

}  // namespace

// Half a second at 60 fps gives 30 steps. 0.01 seconds gives floor(0.6) = 0, which HubTick runs on
// its next unpaused tick, just as it does a delay of 1.
int DelaySteps(float seconds, float fps, double fixedStep) {
  if (fixedStep <= 0) return 1;
  const float product = seconds * fps;  // in float, as the configuration's numbers are
  return static_cast<int>(std::floor(product));
}

LinkOpener& Links() { return Hub().links; }
AudioRequests& Audio() { return Hub().audio; }

// Timed by real time, so a fade goes on while PauseGame holds the time scale at 0.
Routine HubRunner::Transition(float fadeOut, float fadeIn, std::function<void()> change) {
  Engine* e = engine();
  if (fadeOut > 0) {
    const double start = e->realTime();
    while (e->realTime() - start + kFadeEpsilon < fadeOut) {
      // With a fadeOut of 1 second, alpha is 0.25 after a quarter of a second. The loop ends
      // before it has set full black, which is why SetFade(1) follows.
      SetFade(static_cast<float>((e->realTime() - start) / fadeOut));
      co_await NextFrame{};
    }
    SetFade(1);
  }
  // Runs while the screen is black, if there was a fade out. A transition stopped before this
  // point never makes its change.
  change();
  if (fadeIn > 0) {
    const double start = e->realTime();
    while (e->realTime() - start + kFadeEpsilon < fadeIn) {
      SetFade(1 - static_cast<float>((e->realTime() - start) / fadeIn));
      co_await NextFrame{};
    }
  }
  SetFade(0);
}

void HubRunner::OnDestroy() {
  // The comparison keeps a runner that is destroyed late from clearing the pointer to a newer one.
  if (Game::HasCurrent() && Hub().runner == this) Hub().runner = nullptr;
}

void HubTick(Game& game, bool paused) {
  ScreenHub& hub = game.screens;
  // The screen ticks even while paused, so a pause menu keeps working; the delays below stand
  // still.
  if (hub.currentScreen && !hub.currentScreen->destroying()) hub.currentScreen->DoFixedUpdate();
  if (paused) return;
  for (auto* list : {&hub.localActions, &hub.synchronizedActions}) {
    // Actions added while running wait for the next step.
    std::vector<ScreenHub::DelayedAction> due;
    // Due actions are moved out of the list before any of them runs, because an action may add to
    // this same list and so invalidate the iterator.
    for (auto it = list->begin(); it != list->end();) {
      if (--it->steps <= 0) {
        due.push_back(std::move(*it));
        it = list->erase(it);
      } else {
        ++it;
      }
    }
    for (auto& action : due) {
      if (action.action) action.action();
    }
  }
}

void StartClocks(Game& game) {
  Engine& engine = game.engine;
  // 60 fps gives a step of 1/60 second. Without a positive fps the step is 0, and DelaySteps then
  // answers 1 for any delay.
  engine.SetFixedDeltaTime(game.config->fps > 0 ? 1.0 / game.config->fps : 0);
  engine.SetTimeScale(game.config->gameSpeed);
  game.screens.links.SetLog(&game.log);
  engine.stepHandler = [&game](bool paused) { HubTick(game, paused); };
  engine.endFrameHandler = [&game] { game.EndFrame(); };
}

void StartScreens(Game& game) {
  StartClocks(game);
  Engine& engine = game.engine;
  // Created before the scene is loaded, because showing the intro screen already looks for the
  // event system to restore a highlighted control.
  game.screens.events = std::make_unique<EventSystem>(engine);
  EventSystem* events = game.screens.events.get();
  // Input is held only until the old screen has been replaced; during the fade in, the new screen
  // already takes it.
  events->holdInput = [&hub = game.screens] { return hub.fadingOut && hub.runner && hub.transition != 0; };
  engine.renderers.push_back([events] { events->Layout(); });
  engine.RegisterScene(kMainScene, [&game](Node& root) { BuildMainScene(game, root); });
  const std::string& first = game.screens.firstScene;
  // A first scene that is named but not registered falls back to the main scene.
  engine.LoadSceneNow(!first.empty() && engine.HasScene(first) ? first : kMainScene);
  events->Layout();
}

// ---- FightHub: screens ----

GameScreen*& FightHub::currentScreen() { return Hub().currentScreen; }
Node*& FightHub::canvas() { return Hub().canvas; }

void FightHub::ShowScreen(const ScreenTemplate* screenTemplate, std::function<void()> nextScreenAction) {
  if (!screenTemplate) return;
  Game& game = TheGame();
  ScreenHub& hub = game.screens;
  // Loops over a copy, so a listener may add or remove listeners. It runs before currentScreen is
  // changed.
  for (auto& listener : std::vector(hub.screenChanged)) {
    if (listener) listener(hub.currentScreen, screenTemplate);
  }
  Component* component = nullptr;
  std::unique_ptr<Node> node =
      GameTemplateRegistry().Instantiate(*screenTemplate, game.config->gameGUI.fonts, &component);
  auto* screen = dynamic_cast<GameScreen*>(component);
  hub.currentScreen = screen;
  if (screen) {
    // Covers a screen that goes without HideScreen, such as on a scene change, so currentScreen
    // does not dangle.
    node->AddComponent<HubReference>()->onDestroy = [&hub, screen] {
      if (hub.currentScreen == screen) hub.currentScreen = nullptr;
    };
  }
  // Without a usable canvas the screen goes directly under the scene root.
  Node* parent = hub.canvas && !hub.canvas->destroying() ? hub.canvas : &game.engine.sceneRoot();
  Node* shown = parent->Adopt(std::move(node));
  if (!screen) {
    game.log.Write("template " + screenTemplate->name + " has no screen class");
    return;
  }
  // Handed over before OnShow, so a screen can already rely on its action there.
  if (nextScreenAction) screen->TakeScreenAction(std::move(nextScreenAction));
  screen->OnShow();
  ReturnToLeftControl(hub, *shown);
}

void FightHub::HideScreen(GameScreen* screen) {
  if (!screen) return;
  // Must come before OnHide and Destroy, while the highlighted control and its path under the
  // screen still exist.
  RememberLeftControl(Hub(), *screen);
  screen->OnHide();
  screen->node().Destroy();
  if (Hub().currentScreen == screen) Hub().currentScreen = nullptr;
}

void FightHub::StartScreen(const ScreenTemplate* screenTemplate, const std::string& what, float fadeTime,
                           std::function<void()> nextScreenAction) {
  ScreenHub& hub = Hub();
  if (!screenTemplate) {
    StayForMissingTemplate("screen template not set: " + what);
    return;
  }
  // Captures by value because it may run many frames later, after the caller's arguments are gone.
  // The screen to hide is looked up when it runs, not when it was requested.
  auto change = [screenTemplate, nextScreenAction] {
    EndGame();
    HideScreen(currentScreen());
    ShowScreen(screenTemplate, nextScreenAction);
    Hub().fadingOut = false;
  };
  // A new request replaces a transition still under way. If that one had not reached its change,
  // its screen is never shown.
  if (hub.runner && hub.transition) hub.runner->StopRoutine(hub.transition);
  hub.transition = 0;
  hub.fadingOut = false;
  if (fadeTime <= 0 || !hub.runner || !hub.runner->isActiveAndEnabled()) {
    SetFade(0);
    change();
    return;
  }
  hub.fadingOut = true;
  // Each direction gets half the time: the default duration of 2 seconds makes one second out and
  // one second in.
  hub.transition = hub.runner->StartRoutine(hub.runner->Transition(fadeTime / 2, fadeTime / 2, change));
}

void FightHub::SwitchScreen(const ScreenTemplate* screenTemplate, float fadeInTime, bool keepFight,
                            std::function<void()> nextScreenAction) {
  if (!screenTemplate) {
    StayForMissingTemplate("screen template not set");
    return;
  }
  ScreenHub& hub = Hub();
  // A pending change must not run later and replace the screen shown here.
  if (hub.runner && hub.transition) hub.runner->StopRoutine(hub.transition);
  hub.transition = 0;
  hub.fadingOut = false;
  if (!keepFight) EndGame();
  HideScreen(currentScreen());
  ShowScreen(screenTemplate, std::move(nextScreenAction));
  if (fadeInTime > 0 && hub.runner && hub.runner->isActiveAndEnabled()) {
    // The swap has already been made, so the black goes up at once to cover the new screen, and
    // the transition only has to fade in with nothing to change.
    SetFade(1);
    hub.transition = hub.runner->StartRoutine(hub.runner->Transition(0, fadeInTime, [] {}));
  } else {
    SetFade(0);
  }
}

// Makes two overloads for a slot: one with the configured fade duration and one with a given time.
// #slot turns the slot's name into text for the log line about a missing template.
#define BRAWLNOVA_STOCK_START(Operation, slot)                                                  \
  void FightHub::Operation() { Operation(Config().gameGUI.defaultFadeDuration); }              \
  void FightHub::Operation(float fadeTime) { StartScreen(Config().gameGUI.slot, #slot, fadeTime); }

BRAWLNOVA_STOCK_START(StartIntroScreen, introScreen)
BRAWLNOVA_STOCK_START(StartCreditsScreen, creditsScreen)
BRAWLNOVA_STOCK_START(StartOptionsScreen, optionsScreen)
BRAWLNOVA_STOCK_START(StartCharacterSelectionScreen, characterSelectionScreen)
BRAWLNOVA_STOCK_START(StartStageSelectionScreen, stageSelectionScreen)
BRAWLNOVA_STOCK_START(StartNetworkGameScreen, networkGameScreen)
#undef BRAWLNOVA_STOCK_START

void FightHub::StartMainMenuScreen() { StartMainMenuScreen(Config().gameGUI.defaultFadeDuration); }
void FightHub::StartMainMenuScreen(float fadeTime) {
  // Raised at the request, before any fade and while the old screen is still there.
  Raise(TheGame().hooks.mainMenuStarting);
  StartScreen(Config().gameGUI.mainMenuScreen, "mainMenuScreen", fadeTime);
}

void FightHub::StartLoadingBattleScreen() { StartLoadingBattleScreen(Config().gameGUI.defaultFadeDuration); }
void FightHub::StartLoadingBattleScreen(float fadeTime) {
  if (!Config().gameGUI.loadingBattleScreen) {
    StartGame(fadeTime);  // no pre-battle screen: straight into the fight
    return;
  }
  StartScreen(Config().gameGUI.loadingBattleScreen, "loadingBattleScreen", fadeTime);
}

// ---- FightHub: the fight ----

void FightHub::StartGame(float fadeTime) {
  ScreenHub& hub = Hub();
  auto begin = [] {
    ScreenHub& h = Hub();
    // No ShowScreen follows, so the hub has no current screen unless startFight shows one. This is
    // the case in which StayForMissingTemplate falls back to the main menu.
    HideScreen(currentScreen());
    Game& game = TheGame();
    // The speed is set again because an earlier pause may have left the time scale at 0.
    game.engine.SetTimeScale(game.config->gameSpeed);
    h.fightRunning = true;
    h.fightPaused = false;
    if (h.startFight) {
      h.startFight();
    } else {
      WriteLogLine("start game: no fight is available in this build");
    }
  };
  if (hub.runner && hub.transition) hub.runner->StopRoutine(hub.transition);
  hub.transition = 0;
  hub.fadingOut = false;
  if (fadeTime <= 0 || !hub.runner || !hub.runner->isActiveAndEnabled()) {
    SetFade(0);
    begin();
    return;
  }
  hub.transition = hub.runner->StartRoutine(hub.runner->Transition(fadeTime / 2, fadeTime / 2, begin));
}

void FightHub::EndGame() {
  ScreenHub& hub = Hub();
  Game& game = TheGame();
  game.engine.SetTimeScale(game.config->gameSpeed);
  // Kept before the flags are cleared, since endFight is called with both already false. When no
  // fight runs and no fight scene is shown, as between two menus, only the time scale and the
  // flags are reset.
  const bool wasRunning = hub.fightRunning;
  hub.fightRunning = false;
  hub.fightPaused = false;
  // A fight already decided is no longer running but still has its scene to clear.
  if (hub.endFight && (wasRunning || hub.fightSceneShown)) hub.endFight();
}

void FightHub::PauseGame(bool pause) {
  ScreenHub& hub = Hub();
  if (!hub.fightRunning) return;
  hub.fightPaused = pause;
  Game& game = TheGame();
  game.engine.SetTimeScale(pause ? 0 : game.config->gameSpeed);
}

bool FightHub::IsGamePaused() { return Hub().fightPaused; }

// ---- FightHub: delays, sound ----

void FightHub::DelayLocalAction(std::function<void()> action, float seconds) {
  Game& game = TheGame();
  Hub().localActions.push_back({std::move(action), DelaySteps(seconds, game.config->fps, game.engine.fixedDeltaTime())});
}

void FightHub::DelaySynchronizedAction(std::function<void()> action, float seconds) {
  Game& game = TheGame();
  Hub().synchronizedActions.push_back(
      {std::move(action), DelaySteps(seconds, game.config->fps, game.engine.fixedDeltaTime())});
}

void DelaySynchronizedActionOf(Node& owner, std::function<void()> action, float seconds) {
  FightHub::DelaySynchronizedAction(std::move(action), seconds);
  // The action just added is the last in the list, so nothing may be added between these two
  // lines.
  Hub().synchronizedActions.back().owner = &owner;
  // One such component per node is enough, because it drops all the actions of its node.
  if (owner.GetComponent<DelayedActionsOwner>()) return;
  owner.AddComponent<DelayedActionsOwner>();
}

void FightHub::PlaySound(const std::string& clip) {
  if (clip.empty()) return;
  auto& sounds = Hub().audio.sounds;
  // The oldest entry makes room for the new one, while the played counter goes on: after 70 sounds
  // without a stop, 64 are listed and played has risen by 70.
  if (sounds.size() == 64) sounds.erase(sounds.begin());
  sounds.push_back(clip);
  ++Hub().audio.played;
  WriteLogLine("play sound: " + clip);
}

void FightHub::PlayMusic(const std::string& clip) {
  // Asking for the track already playing changes nothing, so screens that share a track can each
  // request it.
  if (clip.empty() || Hub().audio.music == clip) return;
  Hub().audio.music = clip;
  WriteLogLine("play music: " + clip);
}

void FightHub::StopSounds() {
  Hub().audio.sounds.clear();
  ++Hub().audio.stopCount;
  WriteLogLine("stop sounds");
}

// ---- FightHub: languages ----

namespace {

// Puts the language at the index in force; `remember` stores it as the player's choice.
void SelectLanguage(size_t index, bool remember) {
  FrameworkConfig& c = Config();
  c.selectedLanguageIndex = static_cast<int>(index);
  // Points into the languages vector, so adding or removing languages afterwards would leave it
  // dangling. The index must be in range; callers check it or take it from a loop over the vector.
  c.selectedLanguage = &c.languages[index];
  if (remember) Prefs().SetString(FightHub::kLanguageKey, c.selectedLanguage->languageName);
  // Moves the default mark to the chosen language and clears it on the others.
  for (size_t i = 0; i < c.languages.size(); ++i) c.languages[i].defaultSelection = i == index;
}

}  // namespace

void FightHub::SetLanguage() {
  FrameworkConfig& c = Config();
  // The player's own choice, stored when it was made, comes first; until there is
  // one, the language of the system's locale; then the asset's default.
  const std::string chosen = Prefs().GetString(kLanguageKey);
  // A stored name that matches no language falls through to the locale.
  for (size_t i = 0; i < c.languages.size(); ++i) {
    if (!chosen.empty() && c.languages[i].languageName == chosen) {
      SelectLanguage(i, false);
      return;
    }
  }
  const std::string& system = TheGame().systemLanguage;
  for (size_t i = 0; i < c.languages.size() && !system.empty(); ++i) {
    const std::vector<std::string>& locales = c.languages[i].locales;
    if (std::find(locales.begin(), locales.end(), system) != locales.end()) {
      // Not remembered, so a later start follows the system's locale again until the player
      // chooses.
      SelectLanguage(i, false);
      return;
    }
  }
  for (LanguageOptions& language : c.languages) {
    if (language.defaultSelection) {
      c.selectedLanguage = &language;
      return;
    }
  }
}

void FightHub::SetLanguage(int index) {
  if (index < 0 || static_cast<size_t>(index) >= Config().languages.size()) {
    WriteLogLine("SetLanguage: no language at index " + std::to_string(index));
    return;
  }
  SelectLanguage(static_cast<size_t>(index), true);
}

// Goes through the overload for an index, so the choice is stored as the player's. An unknown name
// changes nothing and is not logged.
void FightHub::SetLanguage(const std::string& languageName) {
  const auto& languages = Config().languages;
  for (size_t i = 0; i < languages.size(); ++i) {
    if (languages[i].languageName == languageName) {
      SetLanguage(static_cast<int>(i));
      return;
    }
  }
}

void FightHub::Quit() {
  WriteLogLine("quit");
  // Only sets a flag, so the caller's code after this call still runs.
  TheGame().engine.quitRequested = true;
}

}  // namespace brawlnova
