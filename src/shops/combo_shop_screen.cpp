/*
 * Runs the special-move shop, the cloth shop and the menu that leads to the shops. In both shops
 * TrySelectCharacter passes the index to the selection manager, reads back the fighter now
 * selected and brings the name, the unlock display and the list in line with it. The menu opens
 * each shop with a function that starts the menu again, which gives the shop its way back.
 */
#include "shops/combo_shop_screen.h"

#include "progression/character_info.h"
#include "framework/fight_hub.h"
#include "bridge/global_info.h"
#include "shops/character_selection_control.h"
#include "framework/screens/screen_navigation.h"
#include "shops/cloth_shop_page_scroll_view.h"
#include "shops/combo_page_scroll_view.h"
#include "shops/shop_view_support.h"

namespace brawlnova {

void SpecialMoveShopScreen::OnShow() {
  UpgradeShopScreen::OnShow();
  comboShopManager = &FightHub::config().comboShopManager;
  TakeOwnComponents();
  SetUpCanvas();
  // Opened with the lock set (from the result screen), the shop stays on the
  // fighter who fought, as the caller means; otherwise on the first fighter.
  int index = 0;
  if (lockSelection) {
    // Without a player 1 the index stays 0, the same as an opening without the lock.
    if (const CharacterInfo* p1 = FightHub::GetPlayer1()) index = p1->characterIndex;
  }
  TrySelectCharacter(index);
  if (characterSelectionManager) characterSelectionManager->UpdateCharacterPortraits();
  if (comboPageScrollView) {
    // Success is a list, so this is added beside the view's own action that hides the unlock
    // buttons. The two failure handlers are single functions and are replaced.
    comboPageScrollView->successedUnlockCallback.push_back([this] { UpdateAllText(); });
    comboPageScrollView->failedUnlockByCoinCallback = [this] { ShowNotEnoughCoinPanel(); };
    comboPageScrollView->failedUnlockByExpCallback = [this] { ShowNotEnoughExpPanel(); };
  }
}

void SpecialMoveShopScreen::TrySelectCharacter(int characterIndex) {
  if (characterSelectionManager) characterSelectionManager->TrySelectCharacter(characterIndex, 1);
  // Read back from the selection instead of trusting the index, so the labels below describe the
  // fighter actually held there; with none they keep their old text.
  CharacterInfo* fighter = CurrentFighter();
  if (!fighter) return;
  SetLabel(characterNameText, fighter->characterName);
  UpdateUnlockingCharacter();
  if (comboPageScrollView) comboPageScrollView->RefreshData();
  const MaxStatValue& max = FightHub::config().maxStatValue;
  ShowStars(StarFraction(CalculateAveragePercentage(), CalculateMaxAveragePercentage(), StarBase(*fighter, max)));
}

double SpecialMoveShopScreen::CalculateAveragePercentage() {
  CharacterInfo* fighter = CurrentFighter();
  return fighter ? CurrentAverage(*fighter, FightHub::config().maxStatValue) : 0;
}

double SpecialMoveShopScreen::CalculateMaxAveragePercentage() {
  const CharacterInfo* fighter = CurrentFighter();
  return fighter ? MaxAverage(*fighter, FightHub::config().maxStatValue) : 0;
}

void ClothShop::TrySelectCharacter(int characterIndex) {
  if (characterSelectionManager) characterSelectionManager->TrySelectCharacter(characterIndex, 1);
  const CharacterInfo* fighter = CurrentFighter();
  if (!fighter) return;
  SetLabel(characterNameText, fighter->characterName);
  UpdateUnlockingCharacter();
  // The rows follow the fighter, so each equip button names the cloth it puts on.
  if (clothShopPageScrollView) {
    clothShopPageScrollView->RebuildRows();
    // Must follow the rebuild, which has already switched off and destroyed the rows of the
    // previous fighter.
    clothShopPageScrollView->RefreshData();
  }
}

void ShopOptionScreen::OnShow() {
  GameScreen::OnShow();
  ScreenNavigation::HighlightOption(this, ScreenNavigation::FindFirstSelectable(this));
}

void ShopOptionScreen::DoFixedUpdate() {
  ScreenNavigation::DefaultNavigationSystem(this, "", "", [this] { GoToMainMenuScreen(); });
}

void ShopOptionScreen::GoToUpgradeShopScreen() {
  // The lock is static and outlives the screen that set it, so it is cleared before the upgrade
  // shop opens from this menu.
  UpgradeShopScreen::lockSelection = false;
  FightHub::StartShopScreen([] { FightHub::StartShopOptionScreen(); });
}

void ShopOptionScreen::GoToSpecialMoveShopScreen() {
  FightHub::StartComboShopScreen([] { FightHub::StartShopOptionScreen(); });
}

void ShopOptionScreen::GoToClothShopScreen() {
  FightHub::StartClothShopScreen([] { FightHub::StartShopOptionScreen(); });
}

void ShopOptionScreen::GoToMainMenuScreen() { FightHub::StartMainMenuScreen(); }

}  // namespace brawlnova
