#pragma once
#include <string>

#include "framework/stock/stock_flows.h"

namespace brawlnova {

class ShopTopBar;

// The story screen after a lost fight: fight again for coins at the rising price,
// or once per story run for a rewarded video.
class DefaultContinueScreen : public ContinueScreen {
 public:
  std::string countdownSound;
  float delayBeforePlayingMusic = 0.1f;
  Text* askCoinText = nullptr;
  Text* lostBattleText = nullptr;  // "You've lost the battle" with the rounds won
  Node* askVideoPanel = nullptr;
  Node* askCoinPanel = nullptr;
  Node* finishVideoPanel = nullptr;
  ShopTopBar* shopTopBar = nullptr;

  void OnShow() override;
  void DoFixedUpdate() override;
  void RepeatBattle() override;
  void GoToGameOverScreen() override;
  virtual void UpdateContinueChoices();
  virtual void YesCoinButtonCallback();
  virtual void YesVideoCallback();
  virtual void WatchVideoButtonCallback();
  virtual void OnVideoFinished(bool ad_was_shown);
  virtual void ContinueButtonCallback();

 private:
  bool leaving_ = false;
};

// The championship screen after a lost fight: the same fight again for coins or a
// rewarded video, or back to the main menu.
class ChampionshipContinueScreen : public GameScreen {
 public:
  ShopTopBar* shopTopBar = nullptr;
  Node* mainPanel = nullptr;
  Node* finishVideoPanel = nullptr;
  Node* backToMainMenuConfirmationPanel = nullptr;
  Text* spendCoinText = nullptr;
  Text* videoText = nullptr;  // over the video button; says when no video can be shown

  void OnShow() override;
  void DoFixedUpdate() override;
  virtual void SpendCoinToContinueButtonCallback();
  virtual void RepeatBattle();
  virtual void WatchVideoButtonCallback();
  virtual void OnVideoFinished(bool ad_was_shown);
  virtual void FinishWatchingVideo() {}
  virtual void GoToMainMenu();

 private:
  bool leaving_ = false;
};

// "Do you want to continue by using 10 coins?" in the screen's language.
std::string ContinuePriceQuestion(const LanguageOptions& language, int price);
// "Rounds won: 1 of 2": player 1's rounds in the last fight and the rounds a fight needs.
std::string RoundsWonText(const LanguageOptions& language);

void RegisterContinueScreens(TemplateRegistry& registry);

}  // namespace brawlnova
