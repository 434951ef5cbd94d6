#pragma once
#include "framework/screens/game_screen.h"

namespace brawlnova {

// The screen shown over a paused fight: back to the fight, or to the main menu
// (which, in a league, counts the interrupted match as lost).
class PauseScreen : public GameScreen {
 public:
  Text* quitWarningText = nullptr;
  std::string selectSound, moveCursorSound, cancelSound;

  void OnShow() override;
  void DoFixedUpdate() override;
  virtual void GoToMainMenu();
  virtual void ResumeGame();
};

}  // namespace brawlnova
