#pragma once
#include <string>

#include "framework/stock/stock_flows.h"

namespace brawlnova {

enum class OptionPage { MainOptionPage = 0, DifficultySelectionPage = 1, LanguageSelectionPage = 2 };

// The options with the game's two extra pages: the language and the game
// difficulty. Pages form one level: main, then language or difficulty, then main.
class DefaultOptionsScreen : public OptionsScreen {
 public:
  std::string onLoadSound;
  Text* aiEngineName = nullptr;
  Node* changeControlsButton = nullptr;
  Node* cancelButton = nullptr;
  float sliderSpeed = 0.1f;
  bool stopPreviousSoundEffectsOnLoad = false;
  float delayBeforePlayingMusic = 0.1f;
  Node* mainOptionPanel = nullptr;
  Node* languageSelectionPanel = nullptr;
  Node* difficultySelectionPanel = nullptr;
  Text* currentSelectedLanguageText = nullptr;
  Text* currentSelectedDifficultyText = nullptr;
  bool isInGameOption = false;
  OptionPage optionPage = OptionPage::MainOptionPage;

  void OnShow() override;
  void BackButtonCallback() override;
  void LanguageButtonCallback();
  void LanguageSelectionButtonallback(int languageIndex);
  void DifficultyButtonCallback();
  void DifficultySelectionButtonCallback(const std::string& difficulty);
  void ShowMainOption();
  void UpdateLanguageSummary();
  void UpdateDifficultySummary();
  void UpdateEngineName();

 private:
  void HighlightFirstOf(Node* page);
};

}  // namespace brawlnova
