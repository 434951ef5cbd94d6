#pragma once
#include <functional>
#include <string>

#include "framework/screens/game_screen.h"

namespace brawlnova {

// The page shown before league, championship and versus play: the mode's rules,
// then on to the mode after 5 s or at the first tap.
class TutorialScreen : public GameScreen {
 public:
  std::string sound, music;
  float delayBeforePlayingMusic = 0.1f;
  Text* tutorialMessageText = nullptr;
  Text* tapToContinuetext = nullptr;
  std::function<void()> nextScreenAction;  // kept; the page decides by game mode

  static constexpr float kAutomaticAdvanceSeconds = 5;
  static constexpr float kOutAnimationSeconds = 0.5f;

  void OnShow() override;
  void DoFixedUpdate() override;
  void UpdateText() override;
  void TakeScreenAction(std::function<void()> action) override { nextScreenAction = std::move(action); }
  virtual void GoToNextScreen();

 private:
  Routine AdvanceAfterWait();
  Routine Leave();
  RoutineId advance_ = 0;
  bool leaving_ = false;
};

}  // namespace brawlnova
