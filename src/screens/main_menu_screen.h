#pragma once
#include <string>

#include "framework/game_mode.h"
#include "progression/ads_and_sharing_config.h"
#include "framework/screens/game_screen.h"

namespace brawlnova {

class ShopTopBar;

// The hub between fights: the mode buttons, the first-run language panel, the
// sharing reward and the links.
class MainMenuScreen : public GameScreen {
 public:
  Node* mainMenuPanel = nullptr;
  Node* languageSelectionPanel = nullptr;
  Text* coinsText = nullptr;
  Text* noticeText = nullptr;  // why a button could not do its job
  Node* sharePanel = nullptr;
  Node* shareAlert = nullptr;
  AdsAndSharingConfig adsAndSharingConfig;
  ShopTopBar* shopTopBar = nullptr;

  void OnShow() override;

  virtual void Quit();
  virtual void ConnectGPGS() {}
  virtual void GoToLeagueScreen();
  virtual void GoToChampionshipScreen();
  virtual void GoToStoryModeScreen();
  virtual void GoToVersusModeScreen();
  virtual void GoToTrainingModeScreen();
  virtual void GoToNetworkPlayScreen();
  virtual void GoToOptionsScreen();
  virtual void GoToCreditsScreen();
  virtual void GoToShopScreen();
  virtual void MoreGamesBtn();
  virtual void RateBtn();
  // Opens a link; when it cannot be opened the notice line says so.
  void OpenLink(const std::string& url);
  virtual void FbBtn();
  virtual void TwBtn();
  virtual void ShareBtn() {}
  virtual void ScoresBtn() {}

  void ShareAndroid();
  void ShareIOS();
  void ShareSuccesCallback();
  void closeSharePanelButtonCallback();
  void LanguageSelectionButtonallback(int languageIndex);
  void UpdateCoin();
  void UpdateShareAlert();
  void ResetPlayerVariables();
  void ShareButtonCallback() {}
  void MoreGameButtonCallback() {}
  void TestNotification() {}

 protected:
  // Shows the language picker while no language was chosen, else the mode buttons.
  void DecideLanguagePanel();
  // The first-run panel's button of the language in force, while the panel is up.
  Selectable* LanguageButtonInForce() const;
  // Plays the out-animation and shows the tutorial page of a mode after its wait.
  void LeaveForTutorial(GameMode mode);
  bool leaving_ = false;
};

// The menu as the game shows it: sounds, key and pad control, and the top bar once
// the coin store is ready and a language has been chosen.
class DefaultMainMenuScreen : public MainMenuScreen {
 public:
  std::string onLoadSound, music, selectSound, cancelSound, moveCursorSound;
  bool stopPreviousSoundEffectsOnLoad = false;
  float delayBeforePlayingMusic = 0.1f;
  Button* buttonNetwork = nullptr;
  Node* topBarMenu = nullptr;
  Text* signInText = nullptr;  // the sign-in button's label
  Node* signInPicture = nullptr;  // the signed-in player's picture beside it
  int signInNameColumns = 16;     // longer display names are cut to this, with "…"
  bool initDBManager = false;
  bool initShop = false;

  void DoFixedUpdate() override;
  void OnShow() override;
  void OnHide() override;

  void SwitchGPGSLog();
  // "Sign in", or the signed-in name with "Sign out" and the player's picture.
  void UpdateSignInLabel();
  void TestCongratulationScreen();
  void testAdcolony();
};

}  // namespace brawlnova
