/*
 * Highlights a first control on the intro and credits pages, then hands each fixed update to the
 * shared screen navigation. The pages leave through FightHub, for the main menu or the fight.
 * RegisterStockScreens binds each class and its exit method to the text names that templates refer
 * to.
 */
#include "framework/stock/stock_screens.h"

#include "framework/fight_hub.h"
#include "framework/screens/screen_navigation.h"
#include "framework/screens/screen_registry.h"

namespace brawlnova {

void IntroScreen::OnShow() {
  GameScreen::OnShow();
  ScreenNavigation::HighlightOption(this, ScreenNavigation::FindFirstSelectable(this));
}
void IntroScreen::DoFixedUpdate() { ScreenNavigation::DefaultNavigationSystem(this); }

void CreditsScreen::OnShow() {
  GameScreen::OnShow();
  ScreenNavigation::HighlightOption(this, ScreenNavigation::FindFirstSelectable(this));
}
void CreditsScreen::DoFixedUpdate() {
  // Cancel calls the same virtual method as the registered handler, so an override changes both
  // ways out.
  ScreenNavigation::DefaultNavigationSystem(this, "", "", [this] { GoToMainMenuScreen(); });
}

void IntroScreen::GoToMainMenu() { FightHub::StartMainMenuScreen(0); }
void CreditsScreen::GoToMainMenuScreen() { FightHub::StartMainMenuScreen(); }
void LoadingBattleScreen::StartBattle() { FightHub::StartGame(0); }

void RegisterStockScreens(TemplateRegistry& registry) {
  registry.AddScreenClass<GameScreen>("GameScreen");
  registry.AddScreenClass<IntroScreen>("IntroScreen", "GameScreen").Handler("GoToMainMenu", &IntroScreen::GoToMainMenu);
  registry.AddScreenClass<CreditsScreen>("CreditsScreen", "GameScreen")
      .Handler("GoToMainMenuScreen", &CreditsScreen::GoToMainMenuScreen);
  registry.AddScreenClass<LoadingBattleScreen>("LoadingBattleScreen", "GameScreen")
      .Handler("StartBattle", &LoadingBattleScreen::StartBattle);
}

}  // namespace brawlnova
