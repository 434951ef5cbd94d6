/*
 * Boots a whole game inside a test and drives it as a player would, one frame at a time. Tests
 * address nodes by path; Find resolves the path for the clicks, labels and taps. Click acts on the
 * button at once, while Press, Tap and Pointer only queue input in the engine, so a test runs
 * frames afterwards. Most helpers that miss their node record a test failure and return an empty
 * or false result, so the test goes on.
 */
#include "game/boot.h"
#include "support/game_harness.h"

#include "framework/languages/language_options.h"

#include <gtest/gtest.h>

#include "platform/ui/event_system.h"
#include "platform/ui/widgets.h"

namespace brawlnova::testing {

// Values the caller set are kept, except that the log is always captured, because CountLogged and
// AnswerRewardedVideo read it. Unset adsFill becomes 0, so a test that needs an advert to load has
// to ask for it.
GameHarness::GameHarness(GameOptions options) : options_(std::move(options)) {
  if (!options_.dataFolder) options_.dataFolder = data_.path();
  options_.captureLog = true;
  if (!options_.seed) options_.seed = 12345;
  if (!options_.adsFill) options_.adsFill = 0;
  Boot();
}

GameHarness::~GameHarness() = default;

void GameHarness::Boot() {
  std::string error;
  game_ = BootGame(options_, error);
  if (!game_) {
    ADD_FAILURE() << "the game did not boot: " << error;
    // Throwing stops the test here, since the other methods use game_ without a null check.
    throw std::runtime_error(error);
  }
}

void GameHarness::Restart() {
  // The old game is destroyed before the next one boots; assigning alone would keep both alive
  // during the boot. The data folder stays the same, and node pointers taken earlier are no longer
  // valid.
  game_.reset();
  Boot();
}

void GameHarness::Frame(double seconds) {
  // A negative length means one frame at the configured rate, while 0 is passed on as a frame in
  // which no time passes.
  if (seconds < 0) seconds = 1.0 / FightHub::config().fps;
  game_->engine.RunFrame(seconds);
}

void GameHarness::Frames(int count, double seconds) {
  for (int i = 0; i < count; ++i) Frame(seconds);
}

void GameHarness::RunFor(double seconds) {
  const double step = 1.0 / FightHub::config().fps;
  // The small margin absorbs rounding in the summed steps: at 60 fps, 0.6 s is 36 frames, and a
  // sum a hair short of 0.6 would otherwise cost a 37th.
  const double end = game_->engine.realTime() + seconds - 1e-9;
  while (game_->engine.realTime() < end) Frame(step);
}

// The canvas is searched first, then the scene, then the persistent root, so a path present in
// several gives the earliest.
Node* GameHarness::Find(const std::string& path) const {
  if (Node* canvas = game_->screens.canvas) {
    if (Node* n = canvas->Find(path)) return n;
  }
  if (Node* n = game_->engine.sceneRoot().Find(path)) return n;
  return game_->engine.persistentRoot().Find(path);
}

int GameHarness::CountLogged(const std::string& line) const {
  int count = 0;
  for (const std::string& l : game_->log.Lines()) count += l == line ? 1 : 0;
  return count;
}

bool GameHarness::AnswerRewardedVideo(bool toEnd) {
  const char* video = "Adverts/Rewarded";
  for (int i = 0; i < 600 && !IsActive(video); ++i) Frame();
  if (!IsActive(video)) {
    std::string log;
    for (const std::string& l : game_->log.Lines()) log += l + "\n";
    ADD_FAILURE() << "no rewarded video showed; the log:\n" << log;
    return false;
  }
  if (toEnd) {
    const std::string earned = game_->config->selectedLanguage->rewardEarned;
    // The limit of 7800 frames is 130 s at 60 fps; if the reward text never appears, the video is
    // closed anyway.
    for (int i = 0; i < 60 * 130 && Label("Adverts/Rewarded/Advert/Countdown") != earned; ++i) Frame();
  }
  if (!Click("Adverts/Rewarded/Close")) return false;
  Frames(5);  // the close event, then three frame ends before the answer
  return true;
}

bool GameHarness::CloseInterstitial() {
  if (!IsActive("Adverts/Interstitial")) return false;
  const bool closed = Click("Adverts/Interstitial/Close");
  Frame();
  return closed;
}

bool GameHarness::Click(const std::string& path) {
  Node* node = Find(path);
  if (!node) {
    ADD_FAILURE() << "no node " << path << " (screen: " << ScreenName() << ")";
    return false;
  }
  auto* button = node->GetComponent<Button>();
  if (!button || !button->IsSelectable()) {
    ADD_FAILURE() << path << " is not a clickable button";
    return false;
  }
  // Calling the button directly bypasses pointer input, so an active modal is checked by hand: the
  // node must be the modal or lie beneath it.
  if (Node* modal = game_->screens.events ? game_->screens.events->modal : nullptr; modal && modal->activeInHierarchy()) {
    bool under = false;
    for (const Node* n = node; n && !under; n = n->parent()) under = n == modal;
    if (!under) {
      ADD_FAILURE() << path << " is covered by " << modal->name();
      return false;
    }
  }
  button->Click();
  return true;
}

std::string GameHarness::Label(const std::string& path) const {
  Node* node = Find(path);
  if (!node) {
    ADD_FAILURE() << "no node " << path;
    return "";
  }
  Text* text = node->GetComponent<Text>();
  if (!text) text = node->GetComponentInChildren<Text>(true);
  if (!text) {
    ADD_FAILURE() << path << " has no label";
    return "";
  }
  return text->text;
}

bool GameHarness::IsActive(const std::string& path) const {
  Node* node = Find(path);
  return node && node->activeInHierarchy();
}

void GameHarness::Press(MenuKey key) {
  InputEvent event;
  event.kind = InputEvent::Kind::Key;
  event.key = key;
  game_->engine.PushInput(event);
}

void GameHarness::Tap(const std::string& path) {
  if (!Find(path)) {
    ADD_FAILURE() << "no node " << path;
    return;
  }
  const auto [x, y] = ScreenCentre(path);
  Pointer(InputEvent::Kind::PointerDown, x, y);
}

std::pair<float, float> GameHarness::ScreenCentre(const std::string& path) {
  Node* node = Find(path);
  if (!node) {
    ADD_FAILURE() << "no node " << path;
    return {0, 0};
  }
  // Layout runs first so that the rectangle is current. Its centre is then multiplied by the
  // nearest canvas's scale: 100 at scale 2 gives 200.
  game_->screens.events->Layout();
  auto* rt = node->GetComponent<RectTransform>();
  Canvas* canvas = nullptr;
  for (Node* n = node; n && !canvas; n = n->parent()) canvas = n->GetComponent<Canvas>();
  const float scale = canvas ? canvas->scale : 1;
  return {rt ? rt->rect.centerX() * scale : 0, rt ? rt->rect.centerY() * scale : 0};
}

void GameHarness::Pointer(InputEvent::Kind kind, float x, float y) {
  InputEvent event;
  event.kind = kind;
  event.x = x;
  event.y = y;
  game_->engine.PushInput(event);
}

std::string GameHarness::ScreenName() const {
  GameScreen* s = game_->screens.currentScreen;
  return s ? s->node().name() : std::string();
}

float GameHarness::FadeAlpha() const { return game_->screens.fade ? game_->screens.fade->color.a : 0; }

}  // namespace brawlnova::testing
