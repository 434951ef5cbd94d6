#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/templates.h"

namespace brawlnova {

// The screen template slots, in the table's order.
#define BRAWLNOVA_SCREEN_SLOTS(X)                                                                           \
  X(introScreen) X(mainMenuScreen) X(optionsScreen) X(creditsScreen) X(pauseScreen) X(shopOptionScreen)    \
  X(shopScreen) X(specialMoveShopScreen) X(clothShop) X(characterSelectionScreen) X(stageSelectionScreen)  \
  X(loadingBattleScreen) X(battleGUI) X(storyModeContinueScreen) X(storyModeGameOverScreen)                \
  X(storyModeCongratulationsScreen) X(versusModeScreen) X(versusModeAfterBattleScreen)                     \
  X(connectionLostScreen) X(hostGameScreen) X(joinGameScreen) X(networkGameScreen) X(tutorialScreen)       \
  X(storyModeTutorialScreen) X(versusModeTutorialScreen) X(moreGamesScreen) X(leaderBoardMainScreen)       \
  X(leaderBoardScreen) X(leagueModeBeforeConversationScreen) X(leagueModeAfterConversationScreen)          \
  X(resultScreen) X(leagueModeCongratulationScreen) X(championshipMatchBoardScreen)                        \
  X(championshipConversationBeforeBattleScreen) X(championshipConversationAfterBattleScreen)               \
  X(championshipContinueScreen) X(championshipCongratulationScreen)

// How canvases scale to the screen: matching the height keeps referenceHeight units high.
struct CanvasScalerSettings {
  float referenceWidth = 1280;
  float referenceHeight = 720;
  float matchWidthOrHeight = 1;  // 1 matches the height
};

// The screen template table: one template per kind of screen (null when the asset
// has none), and the fonts the templates and languages use.
class GameGUI {
 public:
  bool hasGauge = true;
  float defaultFadeDuration = 2;
  bool useCanvasScaler = true;
  CanvasScalerSettings canvasScaler;
#define BRAWLNOVA_DECLARE_SLOT(name) const ScreenTemplate* name = nullptr;
  BRAWLNOVA_SCREEN_SLOTS(BRAWLNOVA_DECLARE_SLOT)
#undef BRAWLNOVA_DECLARE_SLOT

  // The slot of that name, or null for an unknown name.
  const ScreenTemplate** Slot(std::string_view name);
  static const std::vector<std::string>& SlotNames();

  // Storage for the templates the slots point to, and the fonts.
  std::vector<std::unique_ptr<ScreenTemplate>> templates;
  FontLibrary fonts;
  const Font* FindFont(std::string_view name) const;
};

}  // namespace brawlnova
