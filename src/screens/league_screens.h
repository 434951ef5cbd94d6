#pragma once
#include <string>
#include <vector>

#include "modes/league_mode.h"
#include "platform/ui/templates.h"
#include "framework/screens/game_screen.h"
#include "screens/conversation_screens.h"

namespace brawlnova {

// The league's door: start a new league (asking first when one is stored) or
// continue the stored one.
class LeaderBoardMainScreen : public GameScreen {
 public:
  Node* mainPanel = nullptr;
  Node* warningPanel = nullptr;
  Node* newLeaguePanel = nullptr;
  Node* newLeagueAndContinuePanel = nullptr;
  Node* cannotGoOnNotice = nullptr;  // shown over the panels when the stored league cannot be played on

  void OnShow() override;
  void DoFixedUpdate() override;
  virtual void StartNewLeagueButton();
  virtual void GoToCharacterSelectionScreen();
  virtual void ContinueButtonCallback();
  virtual void GoToLeaderBoardScreen();
  virtual void BackButtonCallback();
  virtual void EnableNewLeaguePanel();
  virtual void EnableNewLeagueAndContinuePanel();
  // The warning panel's dismiss: nothing is deleted.
  virtual void CloseWarningPanel();

 private:
  Routine NewLeagueRoutine();
  bool leaving_ = false;
};

// One row of the standings, finding its parts by child name: "Position" (marker),
// "Order", "Avatar", "Name", "MatchNo", "Win", "Lose".
class LeaderBoardCellHolder : public Component {
 public:
  Image* positionImage = nullptr;
  Text* orderText = nullptr;
  Image* avatar = nullptr;
  Text* nameText = nullptr;
  Text* matchNoText = nullptr;
  Text* winText = nullptr;
  Text* loseText = nullptr;
  void FindParts();
};

// The standings table and the door to the next fight.
class LeaderBoardScreen : public GameScreen {
 public:
  LeagueMode* leagueMode = nullptr;
  league::PlayerList players;
  std::string opponentTextColor = "#FFFFFF";
  std::string playerTextColor = "#52CE62";
  std::string upArrow, downArrow, equalArrow;  // marker sprites
  std::vector<LeaderBoardCellHolder*> leaderBoardCells;

  void OnShow() override;
  void DoFixedUpdate() override;
  virtual void UpdateLeaderBoardCells();
  virtual void ContinueButtonCallback();
  virtual void BackButtonCallback();
  virtual void WinButton();
  virtual void LoseButton();
  virtual void SetNotification();
  virtual void ResetPositionArrow();

 private:
  bool leaving_ = false;
};

// The end of a season: the first three, and the coins of places 1 to 3.
class LeagueModeCongratulationScreen : public GameScreen {
 public:
  std::vector<Image*> winnerAvatars;
  std::vector<Text*> winnerNameTexts;
  Text* coinNumberText = nullptr;
  std::string playerNameTextColor = "#52CE62";
  Node* winnerAvatarPanel = nullptr;
  Node* earnRewardPanel = nullptr;
  LeagueMode* leagueMode = nullptr;
  int playerPlace = 0;

  void OnShow() override;
  void DoFixedUpdate() override;
  virtual void UpdateWinnerAvatars();
  virtual void ContinueButtonCallback();
  virtual void OKEarnReawardButtonCallback();
  virtual void DisableLeagueProgress();
};

// "NAME\nLINE" as the conversation screens show a fighter's line.
std::string ConversationLine(const std::string& name, const std::string& line);
// The before- or after-fight line of a fighter in the selected language (empty when missing).
std::string BeforeLine(const CharacterInfo* fighter);
std::string AfterLine(const CharacterInfo* fighter);
// The before-fight page of both modes: player 1's and player 2's names and lines, and pictures.
void ShowBeforeFightLines(GameScreen& screen, Text* p1Text, Text* p2Text, Image* p1Avatar, Image* p2Avatar);
// The after-fight page of both modes: the loser's name as stored, its line, its picture.
void ShowLoserLine(GameScreen& screen, const CharacterInfo* loser, Text* text, Image* avatar);

void RegisterLeagueScreens(TemplateRegistry& registry);

}  // namespace brawlnova
