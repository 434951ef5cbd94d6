/*
 * Shows the outcome of a fight and pays out what it earned. OnShow fills in the captions, but the
 * experience is added later, when the player presses continue or opens a shop: those buttons go
 * through CreditThen, which runs the count, credits and then moves on to a target chosen by game
 * mode. Free coins take a separate path from the video to the reward panel and its OK button. Two
 * flags kept outside the screen, alreadyUpdateExp and alreadyGetCoin, stop the same fight from
 * paying twice when the page is shown again. With isBeforeScreen set, the page shows no result.
 */
#include "screens/result_screen.h"

#include <string>

#include "framework/fight_hub.h"
#include "framework/stock/battle_gui.h"
#include "bridge/global_info.h"
#include "framework/services.h"
#include "framework/story_mode_info.h"
#include "progression/exp_and_coin_configs.h"
#include "screens/continue_screens.h"
#include "screens/flow_support.h"
#include "screens/rewarded_video.h"
#include "framework/screens/screen_navigation.h"
#include "shops/shop_top_bar.h"
#include "shops/upgrade_shop_screen.h"
#include "framework/languages/language_options.h"
#include "ui/number_counting_animation.h"

namespace brawlnova {

namespace {
constexpr float kCreditCallbackTime = 0.8f;

// Hides the whole node a component sits on, and accepts null for parts the template does not have.
void ShowNode(Component* c, bool shown) {
  if (c) c->node().SetActive(shown);
}
}  // namespace

void StoryModeTextureScreen::OnShow() {
  GameScreen::OnShow();
  if (!isBeforeScreen) {
    PrepareResult();
    UpdateText();
  }
  if (!music.empty()) {
    const std::string clip = music;
    FightHub::DelayLocalAction([clip] { FightHub::PlayMusic(clip); }, delayBeforePlayingMusic);
  }
  if (stopPreviousSoundEffectsOnLoad) FightHub::StopSounds();
  if (!onLoadSound.empty()) {
    const std::string clip = onLoadSound;
    FightHub::DelayLocalAction([clip] { FightHub::PlaySound(clip); }, delayBeforePlayingMusic);
  }
  ScreenNavigation::HighlightOption(this, ScreenNavigation::FindFirstSelectable(this));
  StartRoutine(ShowScreen());
}

void StoryModeTextureScreen::DoFixedUpdate() {
  // The before variant gets no key or pad navigation from this class.
  if (!isBeforeScreen) ScreenNavigation::DefaultNavigationSystem(this);
}

void StoryModeTextureScreen::PrepareResult() {
  WriteLog("update result after finish battle");
  // A bar found on this node replaces the one the template assigned. When there is none, the
  // assigned bar is kept.
  if (auto* bar = node().GetComponent<ShopTopBar>()) shopTopBar = bar;
  numberCountingAnimation = node().GetComponent<NumberCountingAnimation>();
  SetTextLanguage(earnedExpNumberText, std::to_string(playerExperience->latestEarnedExperience));
  // After a lost fight there is nothing new to show: the continue caption, never
  // "won" (the first fight of a run may be lost before anything was credited).
  const bool showContinue = playerExperience->alreadyUpdateExp || !FightHub::player1WonLastBattle();
  // A fight just lost says so where a won one says "won", with the rounds it took.
  const bool justLost = !playerExperience->alreadyUpdateExp && !FightHub::player1WonLastBattle();
  // Three cases meet here. A win not yet credited shows the won caption and the experience. A
  // fresh loss shows the first caption and the continue caption, both reworded below, and no
  // experience. A fight already credited shows the continue caption alone.
  ShowNode(wonBattleText, !showContinue || justLost);
  ShowNode(earnedExpNumberText, !showContinue);
  ShowNode(expImage, !showContinue);
  ShowNode(continueBattleText, showContinue);
  if (justLost && currentLanguage) {
    SetTextLanguage(wonBattleText, currentLanguage->lostBattle);
    SetTextLanguage(continueBattleText, RoundsWonText(*currentLanguage));
  }
  // The flag belongs to FightHub and not to this object, so coming back from a shop does not offer
  // the same coins again. Both branches set the button, whatever state it had.
  if (FightHub::alreadyGetCoin()) {
    WriteLog("already got coin");
    if (getCoinButton) getCoinButton->interactable = false;
  } else {
    WriteLog("not already got coin");
    if (getCoinButton) getCoinButton->interactable = true;
  }
  if (watchReplayButton) watchReplayButton->interactable = HasLastReplay();
}

void StoryModeTextureScreen::UpdateText() {
  if (!currentLanguage || !playerVariable) return;
  const std::string reward = std::to_string(playerVariable->videoRewardCoin);
  // The amount stands between two translated parts, so each language can place it inside its
  // sentence. A reward of 50 gives the first part, 50, then the second part, separated by spaces.
  SetTextLanguage(getFreeCoinMessageText,
                  currentLanguage->getFreeCoinsAlert1 + " " + reward + " " + currentLanguage->getFreeCoinsAlert2);
  SetTextLanguage(coinNumberText, reward);
}

// Adds the earned experience and then calls target. If the fight was credited before, target runs
// at once. Without a counting animation the credit follows directly, and otherwise the animation
// receives it as its callback.
void StoryModeTextureScreen::CreditThen(std::function<void()> target) {
  // One way out per showing: a second press while the count runs changes nothing.
  if (leaving_) return;
  leaving_ = true;
  // The credit lambda captures this local pointer, so crediting does not go through the screen
  // object.
  PlayerExperience* exp = playerExperience;
  if (exp->alreadyUpdateExp) {
    target();
    return;
  }
  auto credit = [exp, target] {
    // Credited before moving on, so the next page already finds the new total.
    exp->IncreaseExp(exp->latestEarnedExperience);
    target();
  };
  if (!numberCountingAnimation) {
    credit();
    return;
  }
  // The total is read before the credit. With 100 points and 30 earned, the count starts at 100
  // and the callback then adds the 30. Without a top bar, null is passed for its text.
  numberCountingAnimation->StartGainingNumberAnimationCoroutine(
      kCreditCallbackTime, exp->GetExp(), exp->latestEarnedExperience, shopTopBar ? shopTopBar->expText : nullptr,
      earnedExpNumberText, credit);
}

// Builds the way back for a shop or a replay. The returned functions capture nothing from this
// screen, so they can run after it has been replaced.
std::function<void()> StoryModeTextureScreen::BackToResult() {
  switch (FightHub::gameMode()) {
    case GameMode::StoryMode:
      return [] {
        GlobalInfo& config = FightHub::config();
        const ScreenTemplate* after = config.gameGUI.resultScreen;
        if (const StoryModeBattle* battle = FightHub::storyMode().currentBattleInformation) {
          // The battle's own after-fight conversation is used if its name has a slot. Otherwise
          // after keeps the plain result screen.
          if (const ScreenTemplate** slot = config.gameGUI.Slot(battle->conversationAfterBattle)) after = *slot;
        }
        FightHub::StartStoryModeConversationAfterBattleScreen(after, config.gameGUI.defaultFadeDuration);
      };
    case GameMode::VersusMode:
    case GameMode::LeagueMode:
    case GameMode::ChampionshipMode:
      return [] { FightHub::StartResultScreen(); };
    default:
      // An empty lambda rather than an empty std::function, because calling the latter throws
      // std::bad_function_call.
      return [] {};
  }
}

void StoryModeTextureScreen::UpgradeButtonCallback() {
  // The shops open on the fighter who just fought.
  UpgradeShopScreen::lockSelection = true;
  CreditThen([] { FightHub::StartShopScreen(BackToResult()); });
}

void StoryModeTextureScreen::ComboShopButtonCallback() {
  UpgradeShopScreen::lockSelection = true;
  CreditThen([] { FightHub::StartComboShopScreen(BackToResult()); });
}

void StoryModeTextureScreen::ContinueButtonCallback() {
  // The lambda captures this, so the screen must still exist when the count ends and calls it.
  CreditThen([this] { ContinueTarget(); });
}

void StoryModeTextureScreen::ContinueTarget() {
  switch (FightHub::gameMode()) {
    case GameMode::StoryMode:
      FightHub::StartStoryModeBattle(FightHub::config().gameGUI.defaultFadeDuration);
      break;
    case GameMode::VersusMode:
      FightHub::StartMainMenuScreen();
      break;
    case GameMode::LeagueMode:
      // This target is a routine and runs on this screen, unlike the other modes, which are plain
      // calls.
      StartRoutine(FightHub::StartLeaderBoardScreen());
      break;
    case GameMode::ChampionshipMode:
      FightHub::StartChampionshipBoardScreen();
      break;
    default:
      break;
  }
}

void StoryModeTextureScreen::FreeCoinButtonCallback() { SetShown(watchVideoPanel, true); }

void StoryModeTextureScreen::WatchVideoButtonCallback() {
  // Watching pays nothing by itself. It leads to the reward panel, and the coins are credited by
  // OkGotCoinButtonCallback.
  ShowRewardedVideo(this, [this] { StartRoutine(ShowRewardPanelLater()); }, {});
}

Routine StoryModeTextureScreen::ShowRewardPanelLater() {
  // The video panel stays up for this second and is then swapped for the reward panel.
  co_await Seconds{1.0};
  SetShown(watchVideoPanel, false);
  SetShown(earnedRewardPanel, true);
}

void StoryModeTextureScreen::OkGotCoinButtonCallback() {
  // The reward of one fight is paid once, however often OK is pressed.
  if (FightHub::alreadyGetCoin()) return;
  WriteLog("get coin");
  // Set before the count and the payment, so a further press returns at the top of this method.
  FightHub::alreadyGetCoin() = true;
  if (getCoinButton) getCoinButton->interactable = false;
  const int reward = playerVariable->videoRewardCoin;
  if (numberCountingAnimation) {
    // Reads the coin total before Award changes it. With 200 coins and a reward of 50 the count
    // starts from 200, while awarding first would start it from 250.
    numberCountingAnimation->StartGainingNumberAnimationCoroutine(
        Coins().GetCoins(), reward, shopTopBar ? shopTopBar->coinText : nullptr, coinNumberText);
  }
  // Paid at once and not in a callback of the count, so leaving the page while the numbers run
  // does not lose the coins.
  Coins().Award(reward);
}

void StoryModeTextureScreen::WatchReplayButtonCallback() {
  // Leaving the replay comes back here the way the shops do.
  std::function<void()> back = BackToResult();
  std::string error;
  // On failure the player stays on this page and the reason goes to the log. This path does not
  // pass through CreditThen, so uncredited experience still waits for continue or a shop.
  if (!WatchLastReplay(back, error)) WriteLog("replay cannot be watched: " + error);
}

void RegisterResultScreen(TemplateRegistry& registry) {
  // As on the other screens, the quoted names are what templates refer to. The parent is
  // "StoryModeScreen", and the list holds what this class registers on top of it.
  registry.AddScreenClass<StoryModeTextureScreen>("StoryModeTextureScreen", "StoryModeScreen")
      .NodeField("allPanel", &StoryModeTextureScreen::allPanel)
      .NodeField("mainPanel", &StoryModeTextureScreen::mainPanel)
      .NodeField("watchVideoPanel", &StoryModeTextureScreen::watchVideoPanel)
      .NodeField("earnedRewardPanel", &StoryModeTextureScreen::earnedRewardPanel)
      .ComponentField("wonBattleText", "Text", &StoryModeTextureScreen::wonBattleText)
      .ComponentField("earnedExpNumberText", "Text", &StoryModeTextureScreen::earnedExpNumberText)
      .ComponentField("expImage", "Image", &StoryModeTextureScreen::expImage)
      .ComponentField("continueBattleText", "Text", &StoryModeTextureScreen::continueBattleText)
      .ComponentField("getFreeCoinMessageText", "Text", &StoryModeTextureScreen::getFreeCoinMessageText)
      .ComponentField("coinNumberText", "Text", &StoryModeTextureScreen::coinNumberText)
      .ComponentField("getCoinButton", "Button", &StoryModeTextureScreen::getCoinButton)
      .ComponentField("watchReplayButton", "Button", &StoryModeTextureScreen::watchReplayButton)
      .ComponentField("shopTopBar", "ShopTopBar", &StoryModeTextureScreen::shopTopBar)
      .Setting("isBeforeScreen", &StoryModeTextureScreen::isBeforeScreen)
      .Handler("UpgradeButtonCallback", &StoryModeTextureScreen::UpgradeButtonCallback)
      .Handler("ComboShopButtonCallback", &StoryModeTextureScreen::ComboShopButtonCallback)
      .Handler("ContinueButtonCallback", &StoryModeTextureScreen::ContinueButtonCallback)
      .Handler("FreeCoinButtonCallback", &StoryModeTextureScreen::FreeCoinButtonCallback)
      .Handler("WatchVideoButtonCallback", &StoryModeTextureScreen::WatchVideoButtonCallback)
      .Handler("OkGotCoinButtonCallback", &StoryModeTextureScreen::OkGotCoinButtonCallback)
      .Handler("CancelButtonCallback", &StoryModeTextureScreen::CancelButtonCallback)
      .Handler("WatchReplayButtonCallback", &StoryModeTextureScreen::WatchReplayButtonCallback);
}

}  // namespace brawlnova
