#pragma once
#include <string>

#include "screens/game_screen.h"

namespace brawlnova {

// The menu between fights. For now it routes to the screens that exist and logs
// the choices whose screens come later.
class MainMenuScreen : public GameScreen {
 public:
  Node* mainMenuPanel = nullptr;
  Node* languageSelectionPanel = nullptr;
  std::string selectSound, moveCursorSound, cancelSound, music;

  void OnShow() override;
  void DoFixedUpdate() override;

  virtual void Quit();
  virtual void GoToLeagueScreen();
  virtual void GoToChampionshipScreen();
  virtual void GoToStoryModeScreen();
  virtual void GoToVersusModeScreen();
  virtual void GoToTrainingModeScreen();
  virtual void GoToOptionsScreen();
  virtual void GoToCreditsScreen();
  virtual void GoToShopScreen();

 private:
  void NotYet(const std::string& choice);
};

}  // namespace brawlnova
