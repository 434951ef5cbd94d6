/*
 * Plays a game mode through its screens without a person: a loop alternates one bot step with one
 * engine frame until the bot finishes or the frame limit is reached, then prints the outcome. Each
 * step deals first with overlays, then with a running fight, and only then presses a button on the
 * current screen at a measured pace. A screen-change listener marks new visits and records
 * finished fights, using the HUD pointer and names that the steps kept during the fight. Presses
 * find buttons by node path, so a renamed node makes a press fail quietly instead of raising an
 * error.
 */
#include "bridge/global_info.h"
#include "framework/fight_hub.h"
#include "framework/languages/language_options.h"
#include "screens/autoplay/screens_autoplay.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "progression/character_info.h"
#include "framework/fight/fight.h"
#include "framework/fight_hub.h"
#include "framework/game.h"
#include "framework/stock/battle_gui.h"
#include "framework/stock/stock_flows.h"
#include "platform/ads/ad_overlay.h"
#include "platform/ui/unicode_text.h"
#include "screens/championship_screens.h"
#include "screens/continue_screens.h"
#include "screens/league_screens.h"
#include "screens/main_menu_screen.h"
#include "screens/result_screen.h"
#include "shops/combo_shop_screen.h"
#include "framework/stock/stock_screens.h"

namespace brawlnova {

// `out` may be null, and then the bot plays without writing progress lines. The game must stay
// alive as long as the bot, because the destructor still reaches into it.
ScreensBot::ScreensBot(Game& game, GameMode mode, std::ostream* out) : game_(game), mode_(mode), out_(out) {
  // The same game time at any rate: a screen's delays and fades are counted in seconds.
  const double fps = FightHub::config().fps;
  // The lower bound of one frame matters at low rates, where rounding could give zero. A delay of
  // 0.5 s would be 30 frames at 60 fps.
  firstPressFrames_ = std::max(1, static_cast<int>(std::lround(kFirstPressSeconds * fps)));
  pressIntervalFrames_ = std::max(1, static_cast<int>(std::lround(kPressIntervalSeconds * fps)));
  game_.screens.screenChanged.push_back(
      [this](GameScreen*, const ScreenTemplate* next) { OnScreenChanged(next); });
}

// Removal takes the last entry of the list, not a particular one, so a listener added after the
// bot's must be removed before the bot is destroyed.
ScreensBot::~ScreensBot() {
  // The listener refers to this bot; the game may outlive it.
  if (!game_.screens.screenChanged.empty()) game_.screens.screenChanged.pop_back();
}

void ScreensBot::OnScreenChanged(const ScreenTemplate* next) {
  // The serial grows on every change, so coming back to the same screen object still counts as a
  // new visit in `Act` and for the video bookkeeping.
  ++serial_;
  const GameGUI& gui = FightHub::config().gameGUI;
  // In league and championship these two pages mark the end of a fight. Story mode has no such
  // fixed page, so there any screen other than the HUD counts, provided a HUD was seen since the
  // last record.
  if (next && (next == gui.leagueModeAfterConversationScreen || next == gui.championshipConversationAfterBattleScreen)) {
    RecordFight();
  } else if (mode_ == GameMode::StoryMode && lastGui_ && next != gui.battleGUI) {
    RecordFight();  // a story fight leads on to its own after-battle page or the continue screen
  }
}

void ScreensBot::RecordFight() {
  // The fight ended in this frame: its HUD is still there (destroyed at the frame's end).
  if (lastGui_ && lastGui_->fight()) {
    // The fight's own state replaces the round counts `Act` copied from the HUD, since that copy
    // was taken before the frame in which the last round ended.
    const FightState& state = lastGui_->fight()->State();
    p1Rounds_ = state.fighters[0].roundsWon;
    p2Rounds_ = state.fighters[1].roundsWon;
  }
  // Clearing the pointer stops the next story screen from recording the same fight again, and
  // keeps it from being used after the HUD is destroyed.
  lastGui_ = nullptr;
  ++fights_;
  const bool won = FightHub::player1WonLastBattle();
  if (won) ++fightsWon_;
  // Only a win starts the shop tour at its first stage; after a loss the result page would go
  // straight to its continue button.
  shopStage_ = won ? ShopStage::None : ShopStage::Done;
  visit_ = {};
  if (!out_) return;
  *out_ << "fight " << fights_ << ": " << p1Name_ << " vs " << p2Name_ << ": " << (won ? "won " : "lost ")
        << p1Rounds_ << "-" << p2Rounds_ << "\n";
}

// Presses the button at a path below the current screen's node. The result is true only if the
// button was active and selectable, so callers can use false to try another path or to keep their
// state for a retry.
bool ScreensBot::Click(const std::string& path) {
  if (!screen_) return false;
  Node* node = screen_->node().Find(path);
  if (!node || !node->activeInHierarchy()) return false;
  auto* button = node->GetComponent<Button>();
  if (!button || !button->IsSelectable()) return false;
  button->Click();
  return true;
}

bool ScreensBot::Shown(const std::string& path) const {
  Node* node = screen_ ? screen_->node().Find(path) : nullptr;
  return node && node->activeInHierarchy();
}

// Walks the shops one press at a time: the first press opens the upgrade shop, the next one on
// this page opens the combo shop, and the third reports the purchases and continues. A stage
// advances only when its click worked, so a button that is not ready yet is tried again.
void ScreensBot::OnResultScreen() {
  switch (shopStage_) {
    case ShopStage::None:
      if (Click("AllPanel/MainPanel/UpgradeButton")) shopStage_ = ShopStage::Upgrade;
      return;
    case ShopStage::Upgrade:
      if (Click("AllPanel/MainPanel/ComboShopButton")) shopStage_ = ShopStage::Combo;
      return;
    case ShopStage::Combo:
      // The stage moves on before the continue click, so the purchases are reported once even if
      // that click has to be repeated.
      shopStage_ = ShopStage::Done;
      if (out_) *out_ << visit_.Describe(FightHub::config().playerExperience.GetExp()) << "\n";
      [[fallthrough]];
    case ShopStage::Done:
      Click("AllPanel/MainPanel/ContinueButton");
      return;
  }
}

// Button presses on what lies over the screens: the consent panel of the first
// scene and the adverts. True when the bot is busy with them this frame.
bool ScreensBot::AnswerOverlays() {
  // Like `Click`, but starting from any root, because overlays do not lie under the current
  // screen. A null root counts as no button.
  auto press = [](Node* root, const char* path) {
    Node* node = root ? root->Find(path) : nullptr;
    auto* button = node && node->activeInHierarchy() ? node->GetComponent<Button>() : nullptr;
    if (!button || !button->IsSelectable()) return false;
    button->Click();
    return true;
  };
  Node& persistent = game_.engine.persistentRoot();
  Node* adverts = persistent.Find(AdOverlay::kNodeName);
  auto shown = [adverts](const char* path) {
    Node* node = adverts ? adverts->Find(path) : nullptr;
    return node && node->activeInHierarchy();
  };
  if (shown("Interstitial") || shown("Rewarded")) {
    // The counter is not reset by a press, so once the delay has passed the close button is tried
    // on each frame until the advert is gone.
    if (++framesOnAdvert_ < firstPressFrames_) return true;
    if (shown("Interstitial")) {
      press(adverts, "Interstitial/Close");
    } else if (Node* countdown = adverts->Find("Rewarded/Advert/Countdown")) {
      // Watched to the end: closed only once the reward is granted.
      auto* text = countdown->GetComponent<Text>();
      // The end of the video is recognised by the countdown text matching the selected language's
      // reward message, so without a selected language the advert is never closed here.
      const LanguageOptions* language = FightHub::config().selectedLanguage;
      if (text && language && text->text == language->rewardEarned) press(adverts, "Rewarded/Close");
    }
    return true;
  }
  // Reached only with no advert showing, so the next advert gets its full delay again.
  framesOnAdvert_ = 0;
  if (Node* panel = game_.engine.sceneRoot().Find("Canvas/ConsentPanel"); panel && panel->activeInHierarchy()) {
    // The delay is tested first, so the panel is not pressed before it has been up long enough;
    // the line is written only for a press that worked.
    if (++framesOnConsent_ >= firstPressFrames_ && press(panel, "Accept")) {
      if (out_) *out_ << "privacy consent accepted\n";
    }
    return true;
  }
  return false;
}

void ScreensBot::Act() {
  if (finished_) return;
  // Returning here leaves the screen's frame counters untouched, so time spent under an overlay
  // does not bring the next press closer.
  if (AnswerOverlays()) return;
  // Keep the fight's last state: the HUD is gone by the time the next screen shows.
  if (BattleGUI* gui = CurrentBattleGUI()) {
    // The pointer is kept after the fight so that the screen change can still read the final state
    // through it.
    lastGui_ = gui;
    if (gui->player1.character) p1Name_ = gui->player1.character->characterName;
    if (gui->player2.character) p2Name_ = gui->player2.character->characterName;
    p1Rounds_ = gui->player1.wonRounds;
    p2Rounds_ = gui->player2.wonRounds;
    FightHub::SetCPU(1, true);
    return;
  }
  GameScreen* current = game_.screens.currentScreen;
  if (!current) return;
  // Comparing the pointer alone would miss a return to the same screen object; the serial catches
  // it and restarts the pacing.
  if (current != screen_ || serial_ != seenSerial_) {
    screen_ = current;
    seenSerial_ = serial_;
    framesOnScreen_ = 0;
    pressesOnScreen_ = 0;
    screensSeen_.push_back(current->node().name());
  }
  ++framesOnScreen_;
  // The first press waits for the longer settling count and later ones are spaced from the press
  // before. With counts of 30 and 15, presses would fall on frames 30, 45 and 60 of the visit.
  const bool due = pressesOnScreen_ == 0 ? framesOnScreen_ >= firstPressFrames_
                                         : framesOnScreen_ - lastPressFrame_ >= pressIntervalFrames_;
  if (!due) return;
  lastPressFrame_ = framesOnScreen_;
  // Counted before the press, because `Press` tells the first press of a visit by a count of 1.
  ++pressesOnScreen_;
  Press();
}

// Makes one decision per call from the screen's type and what it shows. The order of the tests
// matters: a story page is checked for coin offers first, then as a result page, and only a page
// before the fight reaches the general continue branch.
void ScreensBot::Press() {
  GameScreen* s = screen_;
  if (dynamic_cast<IntroScreen*>(s)) {
    Click("StartButton");
  } else if (dynamic_cast<MainMenuScreen*>(s)) {
    if (Shown("LanguageSelectionPanel")) {
      Click("LanguageSelectionPanel/EnglishButton");
    } else if (modeEnded_) {
      // The ending pages set this flag, so arriving at the menu afterwards completes the run.
      finished_ = true;
    } else if (modeStarted_) {
      // Back on the menu before the mode ended: it was given up.
      finished_ = true;
    } else {
      // Remembers whether the click worked, so an unready button is tried again instead of the
      // mode being taken for given up.
      modeStarted_ = Click(mode_ == GameMode::LeagueMode         ? "MainMenuPanel/LeagueButton"
                           : mode_ == GameMode::ChampionshipMode ? "MainMenuPanel/ChampionshipButton"
                                                                 : "MainMenuPanel/StoryButton");
    }
  } else if (auto* main = dynamic_cast<LeaderBoardMainScreen*>(s)) {
    if (main->warningPanel && main->warningPanel->activeSelf()) {
      // Once the warning is up, only its confirm button is pressed. Otherwise two panels offer a
      // new league, and the click fails on the inactive one and falls through to the other.
      Click("WarningPanel/ConfirmButton");
    } else if (!Click("MainPanel/NewLeaguePanel/NewLeagueButton")) {
      Click("MainPanel/NewLeagueAndContinuePanel/NewLeagueButton");
    }
  } else if (auto* selection = dynamic_cast<CharacterSelectionScreen*>(s)) {
    // The first free fighter: the first portrait, then the select button.
    if (pressesOnScreen_ == 1) {
      if (!selection->portraits.empty() && selection->portraits[0]) {
        if (auto* b = selection->portraits[0]->GetComponent<Button>()) b->Click();
      }
    } else if (selection->p1SelectButton) {
      // Repeated on each later press of the visit until the screen changes, so a button that
      // becomes selectable late is still caught.
      if (auto* b = selection->p1SelectButton->GetComponent<Button>(); b && b->IsSelectable()) b->Click();
    }
  } else if (dynamic_cast<StoryModeTextureScreen*>(s) && !static_cast<StoryModeTextureScreen*>(s)->isBeforeScreen &&
             (Shown("AllPanel/WatchVideoPanel") || Shown("AllPanel/EarnedRewardPanel") ||
              (!FightHub::alreadyGetCoin() && Shown("AllPanel/MainPanel/FreeCoinButton") && !videoRefused_))) {
    // Coins for a video: asked for, watched to the end, then taken.
    if (Shown("AllPanel/EarnedRewardPanel")) {
      Click("AllPanel/EarnedRewardPanel/OkButton");
    } else if (Shown("AllPanel/WatchVideoPanel")) {
      // A second press on the same offer means the video did not pay: leave it.
      if (videoAsked_ == serial_) {
        // Seeing the offer again in the same visit sets this flag, and the free coin button alone
        // no longer leads into this branch, so the shops and the continue button get their turn.
        videoRefused_ = true;
        Click("AllPanel/WatchVideoPanel/CloseButton");
      } else if (Click("AllPanel/WatchVideoPanel/WatchButton")) {
        videoAsked_ = serial_;
      }
    } else {
      Click("AllPanel/MainPanel/FreeCoinButton");
    }
  } else if (auto* result = dynamic_cast<StoryModeTextureScreen*>(s); result && !result->isBeforeScreen) {
    OnResultScreen();
  } else if (auto* combos = dynamic_cast<SpecialMoveShopScreen*>(s)) {
    // The price of a continue is handed over as the reserve, or zero when the shop has no player
    // variable.
    const int reserve = combos->playerVariable ? combos->playerVariable->GetCoinForContinue() : 0;
    UnlockCheapestCombo(*combos, reserve, visit_);
    Click("AllPanel/BackButton");
  } else if (auto* upgrades = dynamic_cast<UpgradeShopScreen*>(s)) {
    BuyCheapestSteps(*upgrades, visit_);
    Click("AllPanel/BackButton");
  } else if (auto* story = dynamic_cast<DefaultContinueScreen*>(s)) {
    // A lost story fight: another try for coins while they last, else the story ends.
    if (Shown("FinishVideoPanel")) {
      Click("FinishVideoPanel/ContinueButton");
    } else if (story->playerVariable && FightHub::GetCoin() >= story->playerVariable->GetCoinForContinue()) {
      Click("AskCoinPanel/YesButton");
    } else {
      // Set before declining, so the main menu that follows ends the run instead of starting a new
      // story.
      modeEnded_ = true;
      Click("AskCoinPanel/NoButton");
    }
  } else if (mode_ == GameMode::StoryMode && s->node().name() == "StoryModeCongratulationsScreen") {
    // The two story endings are told apart by node name, not by type, so these strings must match
    // the nodes.
    modeEnded_ = true;
    storyWon_ = true;
    Click("NextButton");
  } else if (mode_ == GameMode::StoryMode && s->node().name() == "StoryModeGameOverScreen") {
    modeEnded_ = true;
    Click("NextButton");
  } else if (dynamic_cast<LeaderBoardScreen*>(s) || dynamic_cast<LeagueModeBeforeConversationScreen*>(s) ||
             dynamic_cast<LeagueModeAfterConversationScreen*>(s) || dynamic_cast<ChampionshipMatchBoardScreen*>(s) ||
             dynamic_cast<ChampionshipConversationBeforeBattleScreen*>(s) ||
             dynamic_cast<ChampionshipConversationAfterBattleScreen*>(s) || dynamic_cast<StoryModeTextureScreen*>(s)) {
    // The second path is tried only when the first pressed nothing, so one call never continues
    // twice.
    Click("ContinueButton") || Click("AllPanel/MainPanel/ContinueButton");
  } else if (dynamic_cast<LoadingBattleScreen*>(s)) {
    FightHub::SetCPU(1, true);
    if (Shown("DifficultySelectionPanel")) Click("DifficultySelectionPanel/NormalButton");
  } else if (auto* retry = dynamic_cast<ChampionshipContinueScreen*>(s)) {
    if (Shown("FinishVideoPanel")) {
      Click("FinishVideoPanel/ContinueButton");
    } else if (Shown("ConfirmPanel")) {
      Click("ConfirmPanel/YesButton");
    } else if (retry->playerVariable && FightHub::GetCoin() >= retry->playerVariable->GetCoinForContinue()) {
      Click("MainPanel/PayButton");
    } else if (videoAsked_ != serial_ && Click("MainPanel/VideoButton")) {
      // Holds the visit's serial, so a video is asked for at most once per visit; if it does not
      // lead on, the next press goes to the main menu.
      videoAsked_ = serial_;  // too few coins: a video pays the retry
    } else {
      // The mode is not marked as ended here, but the menu branch finishes anyway because the mode
      // had started.
      Click("MainPanel/MainMenuButton");
    }
  } else if (dynamic_cast<LeagueModeCongratulationScreen*>(s)) {
    modeEnded_ = true;
    // The winner page comes first and the reward panel after it; while the first button cannot be
    // pressed, the second is tried.
    if (!Click("WinnerAvatarPanel/ContinueButton")) Click("EarnRewardPanel/OkButton");
  } else if (dynamic_cast<ChampionshipCongratulationScreen*>(s)) {
    modeEnded_ = true;
    if (!Click("Champion/ContinueButton")) Click("RewardPanel/RecieveCoinButton");
  } else {
    // Pages that lead on by themselves (tutorial) or a shop page: go on or back.
    Click("BackButton");
  }
}

namespace {

// The printed rank is the position in `league.players`; nothing is sorted here, so the list's own
// order decides.
void PrintStandings(std::ostream& out) {
  const LeagueMode& league = FightHub::config().leagueMode;
  out << "standings after " << league.matchNo << " rounds:\n";
  for (size_t i = 0; i < league.players.size(); ++i) {
    const auto& m = league.players[i];
    out << "  " << (i + 1) << ". " << ToUpperCase(m->playerName) << (m->isPlayer ? " (you)" : "") << "  W" << m->totalWin
        << " L" << m->totalLose << "\n";
  }
  if (league.progress) out << "league rewarded: " << (league.progress->recievedReward ? "yes" : "no") << "\n";
}

void PrintBracket(std::ostream& out) {
  const ChampionshipMode& c = FightHub::config().championshipMode;
  static const char* kNames[] = {"quarter-finals", "semi-finals", "final"};
  out << "bracket:\n";
  for (size_t r = 0; r < c.rounds.size(); ++r) {
    const auto& round = c.rounds[r];
    // The last round holds no pairing to print, only the champion as its first winner, and prints
    // nothing while that is undecided.
    if (round.lastRound) {
      if (!round.winners.empty() && round.winners[0]) out << "  champion: " << round.winners[0]->characterName << "\n";
      continue;
    }
    out << "  " << (r < 3 ? kNames[r] : "round") << ":";
    for (const auto& b : round.battles) {
      const auto* p1 = b.p1;
      const auto* p2 = b.p2;
      // A slot without a fighter prints as "?", so an unfinished bracket can be shown too; the
      // winner follows in brackets once the battle is finished.
      out << " " << (p1 ? p1->characterName : "?") << " - " << (p2 ? p2->characterName : "?");
      if (b.finish && b.winner) out << " (" << b.winner->characterName << ")";
      out << ";";
    }
    out << "\n";
  }
}

}  // namespace

// Returns 2 for an unknown mode, 1 when the frame limit stopped the run or no fight was recorded,
// and 0 otherwise. Losing the mode still gives 0, since the code reports whether the run got
// through, not who won.
int RunScreensAutoplay(Game& game, const std::string& mode, std::uint64_t seed, std::ostream& out, long maxFrames) {
  GameMode gameMode;
  if (mode == "league") {
    gameMode = GameMode::LeagueMode;
  } else if (mode == "championship") {
    gameMode = GameMode::ChampionshipMode;
  } else if (mode == "story") {
    gameMode = GameMode::StoryMode;
  } else {
    out << "unknown autoplay mode: " << mode << "\n";
    return 2;
  }
  game.random.Seed(seed);
  const double fps = FightHub::config().fps;
  // Each frame advances the game by the same fixed time however long it really takes, 1/60 s at 60
  // fps. The configured rate must not be zero.
  const double step = 1.0 / fps;
  if (maxFrames <= 0) maxFrames = std::lround(kScreensAutoplaySeconds * fps);
  ScreensBot bot(game, gameMode, &out);
  long frames = 0;
  while (!bot.finished() && frames < maxFrames) {
    // The bot acts before the frame runs, so its press is already made when the engine advances.
    bot.Act();
    game.engine.RunFrame(step);
    ++frames;
  }
  if (gameMode == GameMode::LeagueMode) {
    PrintStandings(out);
  } else if (gameMode == GameMode::ChampionshipMode) {
    PrintBracket(out);
  } else {
    out << "story: " << (bot.storyWon() ? "completed" : "over") << " after " << bot.fights() << " fights, "
        << bot.fightsWon() << " won\n";
  }
  out << "coins: " << FightHub::GetCoin() << "\n";
  if (!bot.finished()) {
    GameScreen* at = game.screens.currentScreen;
    out << "autoplay stopped after " << frames << " frames on " << (at ? at->node().name() : std::string("no screen")) << "\n";
    return 1;
  }
  return bot.fights() > 0 ? 0 : 1;
}

}  // namespace brawlnova
