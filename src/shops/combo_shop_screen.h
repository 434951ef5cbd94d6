#pragma once
#include "shops/upgrade_shop_screen.h"

namespace brawlnova {

class ClothShopPageScrollView;
class ComboPageScrollView;
class ComboShopManager;

// The special-move shop: the fighter's star rating and the combo list, where
// combos are unlocked and chosen per slot.
class SpecialMoveShopScreen : public UpgradeShopScreen {
 public:
  ComboShopManager* comboShopManager = nullptr;
  ComboPageScrollView* comboPageScrollView = nullptr;

  void OnShow() override;
  void TrySelectCharacter(int characterIndex) override;

  double CalculateAveragePercentage();
  double CalculateMaxAveragePercentage();
  static double CalculatePercentageForStat(double currentValue, double maxValue) { return currentValue / maxValue; }
};

// The cloth shop: a fighter and the cloth list that dresses its model.
class ClothShop : public UpgradeShopScreen {
 public:
  ClothShopPageScrollView* clothShopPageScrollView = nullptr;

  void TrySelectCharacter(int characterIndex) override;
};

// The shop menu: the way into the three shops and back to the main menu.
class ShopOptionScreen : public GameScreen {
 public:
  void OnShow() override;
  void DoFixedUpdate() override;
  virtual void GoToUpgradeShopScreen();
  virtual void GoToSpecialMoveShopScreen();
  virtual void GoToClothShopScreen();
  virtual void GoToMainMenuScreen();
};

}  // namespace brawlnova
