#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bridge/global_info.h"
#include "framework/fight_hub.h"
#include "framework/game.h"
#include "game/boot.h"
#include "platform/engine/input.h"
#include "framework/screens/game_screen.h"
#include "support/temp_folder.h"

namespace brawlnova::testing {

// Boots the whole game headless on its own temporary data folder (log kept in
// memory, fixed seed) and drives it frame by frame: clicks by node path, key
// presses, label reads. Paths are relative to the hub's canvas
// ("MainMenuScreen/MainMenuPanel/CreditsButton"), then to the scene and to the
// nodes kept across scenes ("Adverts/Rewarded/Close"). The advert network fills
// no load unless a test sets a fill rate, so no advert covers the screens.
class GameHarness {
 public:
  explicit GameHarness(GameOptions options = {});
  // Options for a game without screens: the rules, the fight and the stored state.
  static GameOptions WithoutScreens() {
    GameOptions options;
    options.screens = false;
    return options;
  }
  ~GameHarness();

  Game& game() { return *game_; }
  Engine& engine() { return game_->engine; }
  const std::filesystem::path& dataFolder() const { return data_.path(); }
  // Shuts the game down and boots a new one on the same data folder.
  void Restart();

  // One frame of the given real length (default: one simulation step).
  void Frame(double seconds = -1);
  void Frames(int count, double seconds = -1);
  // Runs frames of one simulation step until `seconds` of real time have passed.
  void RunFor(double seconds);

  Node* Find(const std::string& path) const;
  // Clicks a button as a tap would; false (and a test failure) when it is missing,
  // hidden, not interactable or covered by a full-screen advert.
  bool Click(const std::string& path);
  // The text of the label at the path (or of its first label below it).
  std::string Label(const std::string& path) const;
  bool IsActive(const std::string& path) const;
  // A key or pad press, handled in the next frame.
  void Press(MenuKey key);
  // A tap at the centre of the node, in the next frame.
  void Tap(const std::string& path);
  // The centre of the node in screen pixels, as laid out now (a failure when it is missing).
  std::pair<float, float> ScreenCentre(const std::string& path);
  // A pointer press, drag or release at a point in screen pixels, in the next frame.
  void Pointer(InputEvent::Kind kind, float x, float y);

  GameScreen* screen() const { return FightHub_currentScreen(); }
  // The name of the current screen's node, empty when there is none.
  std::string ScreenName() const;
  float FadeAlpha() const;

  // Plays the rewarded video a screen has asked for, through the advert overlay:
  // waits for it to show, then closes it at once or after its reward, and runs the
  // frames until the manager has answered. False (and a test failure) when no
  // video showed.
  bool AnswerRewardedVideo(bool toEnd);
  // Closes the interstitial on screen with its close control; false when none is up.
  bool CloseInterstitial();

  bool Logged(const std::string& line) const { return game_->log.Contains(line); }
  int CountLogged(const std::string& line) const;
  const std::vector<std::string>& LogLines() const { return game_->log.Lines(); }
  void ClearLog() { game_->log.ClearLines(); }

 private:
  GameScreen* FightHub_currentScreen() const { return game_->screens.currentScreen; }
  void Boot();
  TempFolder data_;
  GameOptions options_;
  std::unique_ptr<Game> game_;
};

// The fixture of the unit tests: the harness on a game without screens, booted
// afresh for each test.
class GameTest : public ::testing::Test, public GameHarness {
 protected:
  GameTest() : GameHarness(WithoutScreens()) {}
};

}  // namespace brawlnova::testing
