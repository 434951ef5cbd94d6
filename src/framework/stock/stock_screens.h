#pragma once
#include "framework/screens/game_screen.h"

namespace brawlnova {

// The opening page; its control leads to the main menu without a fade.
class IntroScreen : public GameScreen {
 public:
  void OnShow() override;
  void DoFixedUpdate() override;
  virtual void GoToMainMenu();
};

// Cancel leads back to the main menu as its control does.
class CreditsScreen : public GameScreen {
 public:
  void OnShow() override;
  void DoFixedUpdate() override;
  virtual void GoToMainMenuScreen();
};

// The base of the pre-battle screen: starts the fight at once.
class LoadingBattleScreen : public GameScreen {
 public:
  virtual void StartBattle();
};

}  // namespace brawlnova
