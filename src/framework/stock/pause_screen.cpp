/*
 * Runs the menu over a paused fight. Showing it fills the warning text for the current game mode
 * and highlights a first option; each fixed update then hands input to the shared navigation, with
 * resuming as the back action. The player leaves either by resuming, which unpauses the fight and
 * hides this screen, or by the main menu, which reports the fight as abandoned.
 */
#include "framework/stock/pause_screen.h"

#include "framework/fight_hub.h"
#include "framework/game.h"
#include "framework/framework_config.h"
#include "framework/services.h"
#include "framework/stock/stock_flows.h"
#include "framework/screens/screen_navigation.h"
#include "framework/languages/language_options.h"

namespace brawlnova {

void PauseScreen::OnShow() {
  GameScreen::OnShow();
  FrameworkConfig& config = Config();
  // A negative index turns into a huge size_t in this cast, so the one upper bound check below
  // rejects it too and the text stays as it was.
  const size_t index = static_cast<size_t>(config.selectedLanguageIndex);
  if (quitWarningText && index < config.languages.size()) {
    const LanguageOptions& language = config.languages[index];
    const std::string& warning =
        FightHub::gameMode() == GameMode::LeagueMode ? language.exitLeagueWarning : language.backToMainMenuWarning;
    quitWarningText->text = ReplaceLineBreaks(warning);
  }
  ScreenNavigation::HighlightOption(this, ScreenNavigation::FindFirstSelectable(this));
}

void PauseScreen::DoFixedUpdate() {
  ScreenNavigation::DefaultNavigationSystem(this, selectSound, moveCursorSound, [this] { ResumeGame(); },
                                            cancelSound);
}

void PauseScreen::GoToMainMenu() {
  // Raised first, so listeners hear of the abandoned fight before the menu is asked for.
  Raise(Game::Current().hooks.fightAbandoned);  // a league counts the match as lost
  FightHub::StartMainMenuScreen(0);
}

void PauseScreen::ResumeGame() {
  FightHub::PauseGame(false);
  FightHub::HideScreen(this);
}

void RegisterPauseScreen(TemplateRegistry& registry) {
  registry.AddScreenClass<PauseScreen>("PauseScreen", "GameScreen")
      .ComponentField("quitWarningText", "Text", &PauseScreen::quitWarningText)
      .Setting("selectSound", &PauseScreen::selectSound)
      .Setting("moveCursorSound", &PauseScreen::moveCursorSound)
      .Setting("cancelSound", &PauseScreen::cancelSound)
      .Handler("GoToMainMenu", &PauseScreen::GoToMainMenu)
      .Handler("ResumeGame", &PauseScreen::ResumeGame);
}

}  // namespace brawlnova
