#pragma once
#include <string>
#include <vector>

#include "framework/screens/game_screen.h"

namespace brawlnova {

class TemplateRegistry;

// The store entry of one listed game, on the download button of its panel.
class MoreGameInfo : public Component {
 public:
  std::string name;
  std::string url;
  Node* button = nullptr;
};

// The maker's other games: one info panel per game, chosen from a row of tabs.
class MoreGamesScreen : public GameScreen {
 public:
  std::vector<Node*> moreGames;
  std::string selectSound, cancelSound, moveCursorSound;
  Text* noticeText = nullptr;  // says why a link did not open

  void OnShow() override;
  void DoFixedUpdate() override;
  virtual void BackButtonCallback();
  virtual void GameSelectionCallback(int index);
  // The pressed download button's game: its store link is opened.
  virtual void DownloadButtonCallback(Node* sender);
};

}  // namespace brawlnova
