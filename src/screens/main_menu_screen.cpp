#include "screens/main_menu_screen.h"

#include "framework/fight_hub.h"
#include "framework/global_info.h"
#include "framework/services.h"
#include "screens/screen_navigation.h"
#include "screens/screen_registry.h"

namespace brawlnova {

void MainMenuScreen::OnShow() {
  GameScreen::OnShow();
  FightHub::config().InitData();
  if (mainMenuPanel) mainMenuPanel->SetActive(true);
  if (languageSelectionPanel) languageSelectionPanel->SetActive(false);
  WriteLog("main menu");
  ScreenNavigation::HighlightOption(this, ScreenNavigation::FindFirstSelectable(this));
  FightHub::PlayMusic(music);
}

void MainMenuScreen::DoFixedUpdate() {
  ScreenNavigation::DefaultNavigationSystem(this, selectSound, moveCursorSound, {}, cancelSound);
}

void MainMenuScreen::NotYet(const std::string& choice) { WriteLog("main menu: " + choice + " is not available yet"); }

void MainMenuScreen::Quit() { FightHub::Quit(); }
void MainMenuScreen::GoToLeagueScreen() { NotYet("league"); }
void MainMenuScreen::GoToChampionshipScreen() { NotYet("championship"); }
void MainMenuScreen::GoToStoryModeScreen() { NotYet("story"); }
void MainMenuScreen::GoToVersusModeScreen() { NotYet("versus"); }
void MainMenuScreen::GoToTrainingModeScreen() { NotYet("training"); }
void MainMenuScreen::GoToOptionsScreen() { FightHub::StartOptionsScreen(); }
void MainMenuScreen::GoToCreditsScreen() { FightHub::StartCreditsScreen(); }
void MainMenuScreen::GoToShopScreen() { NotYet("shop"); }

void RegisterMainMenuScreens(TemplateRegistry& registry) {
  registry.AddScreenClass<MainMenuScreen>("MainMenuScreen", "GameScreen")
      .NodeField("mainMenuPanel", &MainMenuScreen::mainMenuPanel)
      .NodeField("languageSelectionPanel", &MainMenuScreen::languageSelectionPanel)
      .Setting("selectSound", &MainMenuScreen::selectSound)
      .Setting("moveCursorSound", &MainMenuScreen::moveCursorSound)
      .Setting("cancelSound", &MainMenuScreen::cancelSound)
      .Setting("music", &MainMenuScreen::music)
      .Handler("Quit", &MainMenuScreen::Quit)
      .Handler("GoToLeagueScreen", &MainMenuScreen::GoToLeagueScreen)
      .Handler("GoToChampionshipScreen", &MainMenuScreen::GoToChampionshipScreen)
      .Handler("GoToStoryModeScreen", &MainMenuScreen::GoToStoryModeScreen)
      .Handler("GoToVersusModeScreen", &MainMenuScreen::GoToVersusModeScreen)
      .Handler("GoToTrainingModeScreen", &MainMenuScreen::GoToTrainingModeScreen)
      .Handler("GoToOptionsScreen", &MainMenuScreen::GoToOptionsScreen)
      .Handler("GoToCreditsScreen", &MainMenuScreen::GoToCreditsScreen)
      .Handler("GoToShopScreen", &MainMenuScreen::GoToShopScreen);
}

}  // namespace brawlnova
