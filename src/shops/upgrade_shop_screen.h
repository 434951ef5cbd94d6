#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "framework/screens/game_screen.h"
#include "progression/selection_options.h"
#include "shops/upgrade_rating.h"

namespace brawlnova {

class CharacterInfo;
class CharacterSelectionManager;
class ShopTopBar;
class TemplateRegistry;
class UpgradingStat;

enum class UpgradeMethod { ByExp = 0, ByCoin = 1 };

// One stat row: the bars at the current, pending and last level, the plus and
// minus buttons and the price of the next plus step.
class UpgradeStatGUI : public Component {
 public:
  Image* currentBar = nullptr;
  Image* upgradeBar = nullptr;
  Image* maxBar = nullptr;
  Button* increaseButton = nullptr;
  Button* decreaseButton = nullptr;
  Text* priceText = nullptr;
};

// The dialog that asks before an upgrade; `panel` is its own node.
class UpgradeConfirmationPanel : public Component {
 public:
  Node* panel = nullptr;
  Text* message = nullptr;
  Image* expIcon = nullptr;
  Image* coinIcon = nullptr;
  Text* price = nullptr;
  UpgradeMethod upgradeMethod = UpgradeMethod::ByExp;
  std::function<void()> upgradeCallback;
};

// The shop where experience raises a fighter's stats: level steps are queued per
// row with plus and minus, priced as they go, and applied together by Upgrade. A
// locked fighter is unlocked here with experience or coins. The special-move shop
// and the cloth shop derive from it for the fighter choice, the unlock panel, the
// not-enough panels and the top bar.
class UpgradeShopScreen : public GameScreen {
 public:
  // Set by the callers: open on player 1's fighter instead of the first one.
  static inline bool lockSelection = false;

  Node* unlockPanel = nullptr;
  Node* allPanel = nullptr;
  Node* upgradePanel = nullptr;
  Node* notEnoughExpPanel = nullptr;
  Node* notEnoughCoinPanel = nullptr;
  Text* expPriceText = nullptr;
  Text* coinPriceText = nullptr;
  Text* characterNameText = nullptr;
  MaxStatValue statMaxValue;
  std::string characterSelectionCamara;
  ShopTopBar* shopTopBar = nullptr;
  std::vector<Image*> stars;  // left to right
  Text* starsText = nullptr;  // the rating as text, for displays without colour
  UpgradeConfirmationPanel* upgradeConfirmationPanel = nullptr;
  std::function<void()> backButtonActionCallback;
  std::vector<UpgradeStatGUI*> upgradeStatGUI;  // by StatNumber
  Text* totalSpendingExpText = nullptr;
  int totalSpendingExp = 0;
  Button* upgradeButton = nullptr;
  CharacterSelectionManager* characterSelectionManager = nullptr;

  void OnShow() override;
  void OnHide() override {}
  // Keys and pad: the default navigation, Cancel as Back.
  void DoFixedUpdate() override;
  void TakeScreenAction(std::function<void()> action) override { backButtonActionCallback = std::move(action); }

  virtual void GoToMainMenuScreen();
  virtual void TrySelectCharacter(int characterIndex);

  // Button handlers.
  void IncreaseStatButtonCallback(int statNumber);
  void DecreaseStatButtonCallback(int statNumber);
  void UpgradeButtonCallback();
  void UnlockButtonCallback(const std::string& upgradeMethod);
  void backButtonCallback();
  void GoToStoryModeContinueScreen();
  void upgradeButtonCallback();

  void UpdateUnlockingCharacter();
  void UpdateAllText();
  void ShowNotEnoughExpPanel();
  void ShowNotEnoughCoinPanel();
  int GetCoin() const;
  void UpdateUpgradeButtons();
  void UpdateStatBars();
  void UpdateStars(double currentUpgradePercentage, double maxUpgradePercentage);
  // The pending bar of a row, from the value at its pending level.
  void UpdateTempUpgradeBar(int statNumber, const std::vector<UpgradingStat*>& stats);
  // A row's bar as shown (technique grows with its level); values x and y as RowFraction takes them.
  double ShownFraction(StatNumber row, const std::vector<UpgradingStat*>& stats, double x, double y) const;
  void ResetTotalSpendingExp();
  static void DisableButton(Button* button);
  static void EnableButton(Button* button);
  void ShowUpgradeConfirmationPanel(const std::string& statName, int fromLevel, int toLevel,
                                    const std::string& upgradeMethod, int price, std::function<void()> callback);

  // The stats a row works on: one, or both combo stats on the combo-power row.
  static std::vector<UpgradingStat*> RowStats(CharacterInfo& fighter, StatNumber row);

 protected:
  // Steps 2 and 3 of showing: the components of the screen's own object and the
  // canvas set-up.
  void TakeOwnComponents();
  void SetUpCanvas();
  CharacterInfo* CurrentFighter() const;
  // Writes the stars from a star fraction.
  void ShowStars(double starFraction);
  // Writes the fighters' names on their portraits and hides the slots past the list.
  void NamePortraits();
  // The row's widgets; null for a row the layout lacks.
  UpgradeStatGUI* Row(int statNumber) const;
};

void RegisterShopScreens(TemplateRegistry& registry);

}  // namespace brawlnova
