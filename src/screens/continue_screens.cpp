/*
 * Runs the story and championship screens that follow a lost fight, where the player pays coins or
 * watches a rewarded video to fight again, or gives up. OnShow fills the texts and refreshes the
 * top bar, and button presses arrive through the handlers bound at the end. A payment goes
 * straight on to RepeatBattle, while a finished video only swaps panels and waits for another
 * button. In each screen the exits share leaving_: the first one taken sets it and later presses
 * return at once.
 */
#include "screens/continue_screens.h"

#include "framework/fight_hub.h"
#include "bridge/global_info.h"
#include "framework/services.h"
#include "framework/story_mode_info.h"
#include "progression/exp_and_coin_configs.h"
#include "screens/flow_support.h"
#include "screens/rewarded_video.h"
#include "framework/screens/screen_navigation.h"
#include "shops/shop_top_bar.h"
#include "framework/languages/language_options.h"

namespace brawlnova {

// The price follows payCoinToContinue directly, so that text has to bring its own trailing space.
// "Do you want to continue by using ", 10 and "coins" give "Do you want to continue by using 10
// coins?".
std::string ContinuePriceQuestion(const LanguageOptions& language, int price) {
  return language.payCoinToContinue + std::to_string(price) + " " + language.coins + "?";
}

std::string RoundsWonText(const LanguageOptions& language) {
  std::string text = language.roundsWonOf;
  auto fill = [&text](const std::string& placeholder, int value) {
    // Only the first occurrence is replaced, and a translation that lacks the placeholder passes
    // through unchanged. "Rounds won: %won% of %needed%" with 1 and 2 becomes "Rounds won: 1 of
    // 2".
    if (const size_t at = text.find(placeholder); at != std::string::npos) {
      text.replace(at, placeholder.size(), std::to_string(value));
    }
  };
  fill("%won%", FightHub::player1RoundsWonLastBattle());
  fill("%needed%", FightHub::config().roundsToWin);
  return text;
}

namespace {
// The bar is optional, so a screen without one still works. Called on show and again after a
// payment, so that the number follows the coins spent.
void Refresh(ShopTopBar* bar) {
  if (bar) bar->RefreshNumber();
}
}  // namespace

// ---- story ----

void DefaultContinueScreen::OnShow() {
  GameScreen::OnShow();
  if (!shopTopBar) shopTopBar = node().GetComponent<ShopTopBar>();
  ScreenNavigation::HighlightOption(this, ScreenNavigation::FindFirstSelectable(this));
  UpdateContinueChoices();
  if (!music.empty()) {
    // The action is delayed past OnShow, so it captures its own copy of the name and does not
    // depend on the screen still being there.
    const std::string clip = music;
    FightHub::DelayLocalAction([clip] { FightHub::PlayMusic(clip); }, delayBeforePlayingMusic);
  }
  if (!countdownSound.empty()) {
    const std::string clip = countdownSound;
    FightHub::DelayLocalAction([clip] { FightHub::PlaySound(clip); }, delayBeforePlayingMusic);
  }
  // Without a language both labels keep the text they already have.
  if (currentLanguage) SetTextLanguage(askCoinText, ContinuePriceQuestion(*currentLanguage, playerVariable->GetCoinForContinue()));
  if (currentLanguage) SetTextLanguage(lostBattleText, currentLanguage->lostBattle + "%n%" + RoundsWonText(*currentLanguage));
  Refresh(shopTopBar);
}

void DefaultContinueScreen::DoFixedUpdate() {
  ScreenNavigation::DefaultNavigationSystem(this, selectSound, moveCursorSound, {}, cancelSound);
}

// OnVideoFinished sets continueByWatchingVideo, so the video is offered until one has been
// watched, and coins after that. The other panel is not hidden here, so the template has to start
// with both hidden.
void DefaultContinueScreen::UpdateContinueChoices() {
  if (FightHub::storyMode().continueByWatchingVideo) {
    SetShown(askCoinPanel, true);
  } else {
    SetShown(askVideoPanel, true);
  }
}

// Leaving starts a fade; presses during it must not pay or restart a second time.
void DefaultContinueScreen::RepeatBattle() {
  if (leaving_) return;
  leaving_ = true;
  ContinueScreen::RepeatBattle();
}

void DefaultContinueScreen::GoToGameOverScreen() {
  if (leaving_) return;
  leaving_ = true;
  ContinueScreen::GoToGameOverScreen();
}

void DefaultContinueScreen::YesCoinButtonCallback() {
  if (leaving_) return;
  if (!playerVariable->SpendCoinToContinue()) {
    // Too few coins: the line over the button says so instead of nothing happening.
    if (askCoinText && currentLanguage) SetTextLanguage(askCoinText, currentLanguage->notEnoughCoinsToContinue);
    return;
  }
  Refresh(shopTopBar);
  // leaving_ is left for RepeatBattle to set. Set here, its own test would return early and the
  // player would have paid without getting the fight.
  RepeatBattle();
}

void DefaultContinueScreen::YesVideoCallback() { FightHub::PlayAVideo(); }

void DefaultContinueScreen::WatchVideoButtonCallback() {
  ShowRewardedVideo(this, [this] { OnVideoFinished(true); }, {});
}

// The fight does not start yet: the finish panel replaces the offer, and ContinueButtonCallback
// restarts the battle from there.
void DefaultContinueScreen::OnVideoFinished(bool) {
  WriteLog("On Video Finished versus");
  FightHub::storyMode().continueByWatchingVideo = true;
  SetShown(askVideoPanel, false);
  SetShown(finishVideoPanel, true);
}

void DefaultContinueScreen::ContinueButtonCallback() { RepeatBattle(); }

// ---- championship ----

void ChampionshipContinueScreen::OnShow() {
  GameScreen::OnShow();
  if (auto* bar = node().GetComponent<ShopTopBar>()) shopTopBar = bar;
  Refresh(shopTopBar);
  if (currentLanguage) {
    SetTextLanguage(spendCoinText, ContinuePriceQuestion(*currentLanguage, playerVariable->GetCoinForContinue()));
  }
  ScreenNavigation::HighlightOption(this, ScreenNavigation::FindFirstSelectable(this));
}

void ChampionshipContinueScreen::DoFixedUpdate() {
  // Cancel acts only while the confirmation is closed; pressing it again with that panel up
  // changes nothing.
  ScreenNavigation::DefaultNavigationSystem(this, "", "", [this] {
    // Cancel asks before giving up, as the back button does.
    if (backToMainMenuConfirmationPanel && !backToMainMenuConfirmationPanel->activeSelf()) {
      backToMainMenuConfirmationPanel->SetActive(true);
      SetShown(mainPanel, false);
      // Done last, so that the search for a selectable runs with the main panel already hidden.
      ScreenNavigation::HighlightOption(this, ScreenNavigation::FindFirstSelectable(this));
    }
  });
}

void ChampionshipContinueScreen::SpendCoinToContinueButtonCallback() {
  if (leaving_) return;
  if (!playerVariable->SpendCoinToContinue()) {
    // Too few coins: the line over the button says so instead of nothing happening.
    if (spendCoinText && currentLanguage) SetTextLanguage(spendCoinText, currentLanguage->notEnoughCoinsToContinue);
    return;
  }
  Refresh(shopTopBar);
  RepeatBattle();
}

// Reached after a payment and also bound as a handler, so a button can restart the fight directly,
// with no payment step.
void ChampionshipContinueScreen::RepeatBattle() {
  if (leaving_) return;
  leaving_ = true;
  FightHub::StartLoadingBattleScreen();
}

// When no video can be shown only the label changes; the panels stay as they are, so paying coins
// remains possible.
void ChampionshipContinueScreen::WatchVideoButtonCallback() {
  ShowRewardedVideo(this, [this] { OnVideoFinished(true); },
                    [this] {
                      if (videoText && currentLanguage) SetTextLanguage(videoText, currentLanguage->videoNotAvailable);
                    });
}

void ChampionshipContinueScreen::OnVideoFinished(bool) {
  WriteLog("On Video Finished versus");
  FightHub::storyMode().continueByWatchingVideo = true;
  SetShown(mainPanel, false);
  SetShown(finishVideoPanel, true);
}

void ChampionshipContinueScreen::GoToMainMenu() {
  if (leaving_) return;
  leaving_ = true;
  FightHub::StartMainMenuScreen();
}

// The quoted names are the ones templates use to reach the members. A C++ member can be renamed
// freely, but a changed string must be changed in the templates too.
void RegisterContinueScreens(TemplateRegistry& registry) {
  registry.AddScreenClass<DefaultContinueScreen>("DefaultContinueScreen", "ContinueScreen")
      .Setting("countdownSound", &DefaultContinueScreen::countdownSound)
      .Setting("delayBeforePlayingMusic", &DefaultContinueScreen::delayBeforePlayingMusic)
      .ComponentField("askCoinText", "Text", &DefaultContinueScreen::askCoinText)
      .ComponentField("lostBattleText", "Text", &DefaultContinueScreen::lostBattleText)
      .NodeField("askVideoPanel", &DefaultContinueScreen::askVideoPanel)
      .NodeField("askCoinPanel", &DefaultContinueScreen::askCoinPanel)
      .NodeField("finishVideoPanel", &DefaultContinueScreen::finishVideoPanel)
      .ComponentField("shopTopBar", "ShopTopBar", &DefaultContinueScreen::shopTopBar)
      .Handler("RepeatBattle", &DefaultContinueScreen::RepeatBattle)
      .Handler("GoToGameOverScreen", &DefaultContinueScreen::GoToGameOverScreen)
      .Handler("YesCoinButtonCallback", &DefaultContinueScreen::YesCoinButtonCallback)
      .Handler("YesVideoCallback", &DefaultContinueScreen::YesVideoCallback)
      .Handler("WatchVideoButtonCallback", &DefaultContinueScreen::WatchVideoButtonCallback)
      .Handler("ContinueButtonCallback", &DefaultContinueScreen::ContinueButtonCallback);
  // Based on GameScreen and not on ContinueScreen, so it inherits none of the story exits and
  // binds its own.
  registry.AddScreenClass<ChampionshipContinueScreen>("ChampionshipContinueScreen", "GameScreen")
      .ComponentField("shopTopBar", "ShopTopBar", &ChampionshipContinueScreen::shopTopBar)
      .NodeField("mainPanel", &ChampionshipContinueScreen::mainPanel)
      .NodeField("finishVideoPanel", &ChampionshipContinueScreen::finishVideoPanel)
      .NodeField("backToMainMenuConfirmationPanel", &ChampionshipContinueScreen::backToMainMenuConfirmationPanel)
      .ComponentField("spendCoinText", "Text", &ChampionshipContinueScreen::spendCoinText)
      .ComponentField("videoText", "Text", &ChampionshipContinueScreen::videoText)
      .Handler("SpendCoinToContinueButtonCallback", &ChampionshipContinueScreen::SpendCoinToContinueButtonCallback)
      .Handler("RepeatBattle", &ChampionshipContinueScreen::RepeatBattle)
      .Handler("WatchVideoButtonCallback", &ChampionshipContinueScreen::WatchVideoButtonCallback)
      .Handler("FinishWatchingVideo", &ChampionshipContinueScreen::FinishWatchingVideo)
      .Handler("GoToMainMenu", &ChampionshipContinueScreen::GoToMainMenu);
}

}  // namespace brawlnova
