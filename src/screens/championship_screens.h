#pragma once
#include <string>
#include <vector>

#include "modes/championship_mode.h"
#include "platform/ui/templates.h"
#include "framework/screens/game_screen.h"
#include "screens/conversation_screens.h"

namespace brawlnova {

class CharacterInfo;

// One slot of the bracket board; finds its child nodes "Avatar" and "Name".
class ChampionshipBoardHolder : public Component {
 public:
  Image* avatar = nullptr;
  Text* nameText = nullptr;
  void FindParts();
  void SetPlayerToBoard(const CharacterInfo* character);
  void SetToLose();
};

// The bracket: every round reached so far, the beaten greyed, the champion last;
// the door to the next fight.
class ChampionshipMatchBoardScreen : public GameScreen {
 public:
  std::vector<ChampionshipBoardHolder*> round1Board, round2Board, round3Board, winnerBoard;
  std::vector<std::vector<ChampionshipBoardHolder*>> boards;
  ChampionshipMode* championshipMode = nullptr;

  void OnShow() override;
  void DoFixedUpdate() override;
  virtual void InitBoard();
  virtual void UpdateBoards();
  virtual void ContinueButtonCallback();
  virtual void GoToMainMenuScreen();
  virtual void WinButton();
  virtual void LoseButton();

 private:
  bool leaving_ = false;
};

// The champion's page and its coin reward.
class ChampionshipCongratulationScreen : public GameScreen {
 public:
  Image* avatar = nullptr;
  Text* coinNumberText = nullptr;
  void OnShow() override;
  void DoFixedUpdate() override;
  virtual void ContinueButtonCallback();
  virtual void RecieveCoinButtonCallback();

 private:
  bool paid_ = false;
};

void RegisterChampionshipScreens(TemplateRegistry& registry);

}  // namespace brawlnova
