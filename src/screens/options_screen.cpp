/*
 * Drives an options screen made of a main page and two subpages, one for the language and one for
 * the difficulty. Opening a subpage hides the main page and records the move in optionPage, which
 * later tells the back button whether to return to the main page or leave for the main menu.
 * Choosing an entry stores it, rewrites the captions that depend on it and goes back through
 * ShowMainOption. Each page change ends by moving the highlight, so that keys and pad land on a
 * control of the visible page.
 */
#include "screens/options_screen.h"

#include "framework/fight_hub.h"
#include "bridge/global_info.h"
#include "framework/services.h"
#include "platform/engine/engine.h"
#include "platform/ui/event_system.h"
#include "screens/difficulty_buttons.h"
#include "framework/screens/screen_navigation.h"
#include "framework/screens/screen_registry.h"
#include "framework/languages/language_options.h"

namespace brawlnova {

namespace {
void Show(Node* node, bool shown) {
  if (node) node->SetActive(shown);
}
}  // namespace

void DefaultOptionsScreen::OnShow() {
  OptionsScreen::OnShow();
  // With isInGameOption set, the two summary lines are not filled in here.
  if (!isInGameOption) {
    UpdateDifficultySummary();
    UpdateLanguageSummary();
  }
  if (stopPreviousSoundEffectsOnLoad) FightHub::StopSounds();
  if (!onLoadSound.empty()) {
    // The name is copied into the lambda, so the delayed call does not need this screen. The delay
    // also places the sound after the StopSounds call above.
    FightHub::DelayLocalAction([clip = onLoadSound] { FightHub::PlaySound(clip); }, delayBeforePlayingMusic);
  }
  UpdateEngineName();
  // No custom-input add-on: the controls cannot be changed.
  Show(changeControlsButton, false);
  HighlightFirstOf(mainOptionPanel);
}

// Tries three sources in turn: the control remembered for this page, the first one found on the
// page, or, when the page is null, the first one of the whole screen. If none is found, the
// current selection stays as it is.
void DefaultOptionsScreen::HighlightFirstOf(Node* page) {
  Engine* e = engine();
  if (!e || !e->eventSystem) return;
  // Back on a page, the control that opened the page just closed takes the highlight again.
  Selectable* first = page ? e->eventSystem->TakeRemembered(*page) : nullptr;
  if (!first) first = page ? EventSystem::FindFirst(*page) : ScreenNavigation::FindFirstSelectable(this);
  if (first) e->eventSystem->SetSelected(first);
}

// The computer opponent of this build picks its moves by chance, with no fuzzy engine.
void DefaultOptionsScreen::UpdateEngineName() {
  if (aiEngineName && currentLanguage) SetTextLanguage(aiEngineName, currentLanguage->randomEngine);
}

void DefaultOptionsScreen::UpdateLanguageSummary() {
  if (currentSelectedLanguageText && currentLanguage) currentSelectedLanguageText->text = currentLanguage->languageName;
}

void DefaultOptionsScreen::UpdateDifficultySummary() {
  if (!currentLanguage) return;
  const int d = static_cast<int>(playerVariable->GetDifficulty());
  // The line joins the difficulty's name and its experience bonus with a space, so it has to be
  // rebuilt when either the language or the difficulty changes.
  SetTextLanguage(currentSelectedDifficultyText,
                  DifficultyName(*currentLanguage, d) + " " +
                      DifficultyBonusText(playerVariable->GetExpBonusOfDifficulty(static_cast<GameDifficulty>(d))));
}

// Closes both subpages without asking which was open, so it works from either of them and also
// when the main page is already up. The highlight moves last, once the page it searches is shown.
void DefaultOptionsScreen::ShowMainOption() {
  optionPage = OptionPage::MainOptionPage;
  Show(difficultySelectionPanel, false);
  Show(languageSelectionPanel, false);
  Show(mainOptionPanel, true);
  HighlightFirstOf(mainOptionPanel);
}

void DefaultOptionsScreen::LanguageButtonCallback() {
  Show(mainOptionPanel, false);
  optionPage = OptionPage::LanguageSelectionPage;
  Show(languageSelectionPanel, true);
  UpdateLanguageSummary();
  HighlightFirstOf(languageSelectionPanel);
}

void DefaultOptionsScreen::LanguageSelectionButtonallback(int languageIndex) {
  FightHub::SetLanguage(languageIndex);
  // This screen keeps its own language pointer. It must be renewed before the Update calls below,
  // which read it and would otherwise write the captions in the previous language.
  currentLanguage = FightHub::config().selectedLanguage;
  UpdateDifficultySummary();
  UpdateLanguageSummary();
  UpdateEngineName();
  UpdateDifficultyName();
  // The argument true includes labels on inactive nodes. It is needed because the main page is
  // hidden while the language page is open, and its labels have to change too.
  for (LocalizedText* label : node().GetComponentsInChildren<LocalizedText>(true)) label->Refresh();
  Show(languageSelectionPanel, false);
  ShowMainOption();
}

void DefaultOptionsScreen::DifficultyButtonCallback() {
  Show(mainOptionPanel, false);
  optionPage = OptionPage::DifficultySelectionPage;
  Show(difficultySelectionPanel, true);
  // The buttons are filled before the highlight is placed on one of them.
  FillDifficultyButtons(*this, difficultySelectionPanel);
  HighlightFirstOf(difficultySelectionPanel);
}

void DefaultOptionsScreen::DifficultySelectionButtonCallback(const std::string& difficulty) {
  playerVariable->SetDifficulty(ParseDifficulty(difficulty));
  // A choice made here also answers the first-time difficulty question, so its key is switched
  // off.
  playerVariable->DisableKey(playerVariable->selectDifficultyForTheFirstTimeKey);
  Show(difficultySelectionPanel, false);
  ShowMainOption();
  UpdateDifficultySummary();
  // The game difficulty sets the computer's level too.
  ShowComputerLevel();
  // Logs the value read back from the player's settings, not the text the button passed in.
  WriteLog(std::string("select difficulty: ") + ToString(playerVariable->GetDifficulty()));
}

void DefaultOptionsScreen::BackButtonCallback() {
  // From the language or difficulty page, back goes up one level and stays on this screen. A
  // second press then finds MainOptionPage and leaves for the main menu.
  if (optionPage != OptionPage::MainOptionPage) {
    ShowMainOption();
    return;
  }
  FightHub::StartMainMenuScreen();
}

void RegisterOptionsScreen(TemplateRegistry& registry) {
  // Templates reach these members through the quoted names, so renaming a string here means
  // changing the templates that use it.
  registry.AddScreenClass<DefaultOptionsScreen>("DefaultOptionsScreen", "OptionsScreen")
      .Setting("onLoadSound", &DefaultOptionsScreen::onLoadSound)
      .ComponentField("aiEngineName", "Text", &DefaultOptionsScreen::aiEngineName)
      .NodeField("changeControlsButton", &DefaultOptionsScreen::changeControlsButton)
      .NodeField("cancelButton", &DefaultOptionsScreen::cancelButton)
      .Setting("sliderSpeed", &DefaultOptionsScreen::sliderSpeed)
      .Setting("stopPreviousSoundEffectsOnLoad", &DefaultOptionsScreen::stopPreviousSoundEffectsOnLoad)
      .Setting("delayBeforePlayingMusic", &DefaultOptionsScreen::delayBeforePlayingMusic)
      .NodeField("mainOptionPanel", &DefaultOptionsScreen::mainOptionPanel)
      .NodeField("languageSelectionPanel", &DefaultOptionsScreen::languageSelectionPanel)
      .NodeField("difficultySelectionPanel", &DefaultOptionsScreen::difficultySelectionPanel)
      .ComponentField("currentSelectedLanguageText", "Text", &DefaultOptionsScreen::currentSelectedLanguageText)
      .ComponentField("currentSelectedDifficultyText", "Text", &DefaultOptionsScreen::currentSelectedDifficultyText)
      .Setting("isInGameOption", &DefaultOptionsScreen::isInGameOption)
      .Handler("BackButtonCallback", &DefaultOptionsScreen::BackButtonCallback)
      .Handler("LanguageButtonCallback", &DefaultOptionsScreen::LanguageButtonCallback)
      .Handler("LanguageSelectionButtonallback", &DefaultOptionsScreen::LanguageSelectionButtonallback)
      .Handler("DifficultyButtonCallback", &DefaultOptionsScreen::DifficultyButtonCallback)
      .Handler("DifficultySelectionButtonCallback", &DefaultOptionsScreen::DifficultySelectionButtonCallback)
      .Handler("ShowMainOption", &DefaultOptionsScreen::ShowMainOption);
}

}  // namespace brawlnova
