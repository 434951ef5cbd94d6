#pragma once
#include <array>
#include <string>
#include <vector>

#include "framework/stock/stock_flows.h"
#include "progression/selection_options.h"
#include "ui/stat_bar.h"

namespace brawlnova {

class CharacterInfo;
class CharacterSelectionControl;
class ShopTopBar;

// The game's fighter choice: two pages of ten portraits, a 3D preview and stat
// bars per player, cursor markers, and unlocking a locked fighter on the spot with
// experience or coins. In versus the player then picks the computer's fighter.
class DefaultCharacterSelectionScreen : public CharacterSelectionScreen {
 public:
  static constexpr int kFightersPerPage = 10;

  // Fields of the framework's selection that this screen adds to its base.
  std::vector<Node*> p1SelectButtons;
  std::vector<Node*> unlockPanels;
  Node* unlockPanel = nullptr;
  Text* expPriceText = nullptr;
  Text* coinPriceText = nullptr;
  int page = 0;
  int maxPage = 2;

  std::string characterSelectionCamara;
  CharacterSelectionControl* characterSelectionControl = nullptr;
  std::vector<Node*> P1Portrait;
  Node* characterPanelP1 = nullptr;
  Node* characterPanelP1P2 = nullptr;
  std::string onLoadSound;
  bool stopPreviousSoundEffectsOnLoad = false;
  float delayBeforePlayingMusic = 0.1f;
  int charactersPerRow = 4;
  std::vector<Text*> namePlayer1s;
  Image* portraitPlayer1 = nullptr;
  Image* portraitPlayer2 = nullptr;
  std::vector<Image*> characters;
  Animator* hudPlayer1 = nullptr;
  Animator* hudPlayer2 = nullptr;
  Animator* hudBothPlayers = nullptr;
  std::string noCharacterSprite;
  std::vector<StatBar> statBars;
  std::vector<Node*> statBarPanels;  // the template's panels; statBars is built from them
  MaxStatValue statMaxValue;
  std::vector<Node*> characterPages;
  Node* nextPageButton = nullptr;
  Node* previousButton = nullptr;
  Node* notEnoughExpPanel = nullptr;
  Node* notEnoughCoinPanel = nullptr;
  int currentPlayer = 1;
  int player1Index = 0;
  int player2Index = 0;
  ShopTopBar* shopTopBar = nullptr;
  std::array<int, kFightersPerPage> currentIndices{};

  void OnShow() override;
  void DoFixedUpdate() override;
  void SetHoverIndex(int player, int characterIndex) override;
  void OnCharacterSelectionAllowed(int characterIndex, int player) override;
  void TrySelectCharacter(int characterIndex) override;
  void TrySelectCharacter(int characterIndex, int player) override;
  void SelectButtonCallback(int player) override;

  void MoveCursorDown();
  void MoveCursorDown(int player);
  void MoveCursorLeft();
  void MoveCursorLeft(int player);
  void MoveCursorRight();
  void MoveCursorRight(int player);
  void MoveCursorUp();
  void MoveCursorUp(int player);
  void UpdateHud();
  void MoveCursor(int player, int characterIndex);

  void UnlockButtonCallback(const std::string& method);
  void NextPageButtonCallback();
  void PreviousPageButtonCallback();
  // The controls of the unlock and not-enough panels: close them and show the rest.
  void CloseUnlockPanelCallback();
  void CloseNotEnoughPanelCallback();

  // The hover index of player 1 or 2; -1 (logged) for another player number.
  int GetHoverIndex(int player) const;
  void UpdateCharacterPortraits();
  void UpdateStatBars(int player, CharacterInfo& fighter);

 private:
  int SelectableCount() const;
  bool Chosen(int player) const;
  // The player the keys move: whose turn it is.
  int CursorPlayer() const;
  void FillCurrentIndices();
  void ShowPage();
  void PlaceMarker(Animator* marker, int index);
  bool PanelOpen() const;
  // The fighter whose portrait the control is, -1 for any other control.
  int PortraitIndexOf(const Selectable* control) const;
};

}  // namespace brawlnova
