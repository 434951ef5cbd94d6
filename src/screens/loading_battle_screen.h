#pragma once
#include <memory>
#include <string>

#include "framework/stock/stock_flows.h"
#include "framework/stock/stock_screens.h"

namespace brawlnova {

class CharacterSelectionControl;

// The page between the choice of fighters and stage and the fight: both fighters,
// the stage and a loading label, then the fight after a fixed delay. Outside the
// championship, the first visit asks for the game difficulty first.
class DefaultLoadingBattleScreen : public LoadingBattleScreen {
 public:
  std::string onLoadSound, music;
  Text* namePlayer1 = nullptr;
  Text* namePlayer2 = nullptr;
  Text* nameStage = nullptr;
  Image* portraitPlayer1 = nullptr;
  Image* portraitPlayer2 = nullptr;
  Image* screenshotStage = nullptr;
  bool stopPreviousSoundEffectsOnLoad = false;
  float delayBeforePlayingMusic = 0.1f;
  float delayBeforeLoadingNextScreen = 3;
  std::string characterSelectionCamara;  // the camera the canvas renders with
  CharacterSelectionControl* characterSelectionControl = nullptr;
  Node* difficultySelectionPanel = nullptr;
  Node* stage = nullptr;
  Node* loadingText = nullptr;

  void OnShow() override;
  // Keys and pad answer the difficulty question while it is open.
  void DoFixedUpdate() override;
  void UpdateDifficultySelection();
  void DifficultySelectionButtonCallback(const std::string& difficulty);
  void GoToBattleScreen();
};

// Switches the canvas a 3D preview screen sits on to camera space (logged), as the
// pre-battle, stage and selection screens do.
void UseCameraCanvas(Canvas* canvas);

}  // namespace brawlnova

namespace brawlnova {

// The stage choice of versus and training with both fighters previewed: the
// framework's stage screen, shown the way the pre-battle screen shows itself.
class DefaultStageSelectionScreen : public StageSelectionScreen {
 public:
  Image* portraitPlayer1 = nullptr;
  Image* portraitPlayer2 = nullptr;
  bool stopPreviousSoundEffectsOnLoad = false;
  float delayBeforePlayingMusic = 0.1f;
  std::string characterSelectionCamara;
  CharacterSelectionControl* characterSelectionControl = nullptr;

  void OnShow() override;
};

}  // namespace brawlnova
