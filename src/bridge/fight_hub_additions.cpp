// The game's additions to the fight hub: its two modes, the starts of its own
// screens, the versus difficulty, the advert calls and the end of a fight.
#include <algorithm>

#include "bridge/bridge.h"
#include "bridge/global_info.h"
#include "framework/fight_hub.h"
#include "framework/game.h"
#include "framework/stock/battle_gui.h"
#include "framework/services.h"

namespace brawlnova {

namespace {

// Resolved through config() on each call, so it follows the current game instead of holding on to
// an older configuration.
GameGUI& Gui() { return FightHub::config().gameGUI; }

// The direct switch with the default fade-in.
void Direct(const ScreenTemplate* screenTemplate, bool keepFight = false) {
  // The calls in this file leave keepFight at false; the shop starts call SwitchScreen themselves
  // because they pass true.
  FightHub::SwitchScreen(screenTemplate, Gui().defaultFadeDuration, keepFight);
}

// Side 1 is the person and side 2 the computer. The stats and special-move hooks read these flags
// through GetCPU, so a mode sets them before its fight begins.
void HumanAgainstComputer() {
  FightHub::SetCPU(1, false);
  FightHub::SetCPU(2, true);
}

// A side without a fighter keeps the index it had before; nothing is reset to a default.
void SetCharacterIndexes() {
  if (CharacterInfo* p1 = FightHub::GetPlayer1()) FightHub::p1CharacterIndex() = p1->characterIndex;
  if (CharacterInfo* p2 = FightHub::GetPlayer2()) FightHub::p2CharacterIndex() = p2->characterIndex;
}

// A shop start; a missing template is reported and the current screen stays.
void StartShop(const ScreenTemplate* screenTemplate, std::function<void()> callback, float fadeIn) {
  // On this early return the callback is dropped without being called, so callers must not count
  // on it running.
  if (!screenTemplate) {
    WriteLog("shop screen template is not set");
    return;
  }
  // The third argument is keepFight, true here so that the shop is opened over a fight without
  // giving it up.
  FightHub::SwitchScreen(screenTemplate, fadeIn, true, std::move(callback));
}

// Fighter selection is handed over as the switch's callback, not started here. With a missing
// template neither the tutorial nor the selection starts.
void StartModeTutorial(const ScreenTemplate* screenTemplate) {
  if (!screenTemplate) {
    WriteLog("character selection screen template is not set");
    return;
  }
  FightHub::SwitchScreen(screenTemplate, Gui().defaultFadeDuration, false,
                         [] { FightHub::StartCharacterSelectionScreen(); });
}

}  // namespace

// ---- modes ----

void FightHub::StartLeagueMode() {
  // The mode must be set before fighter selection opens, because RouteAfterSelection and
  // RouteBackFromSelection choose their way by gameMode().
  gameMode() = GameMode::LeagueMode;
  HumanAgainstComputer();
  StartCharacterSelectionScreen();
}

// The sides are not set here, unlike in the league: StartChampionshipBeforeConversationScreen sets
// them along with the round's opponent.
void FightHub::StartChampionshipMode() {
  gameMode() = GameMode::ChampionshipMode;
  StartCharacterSelectionScreen();
}

void FightHub::StartLeagueModeBattle() {
  // Mode and sides are set again, so a match does not depend on StartLeagueMode having run just
  // before.
  gameMode() = GameMode::LeagueMode;
  HumanAgainstComputer();
  LeagueMode& league = config().leagueMode;
  // The opponent is replaced for each match, while a player 1 that is already set is kept.
  config().player2Character = league.GetOpponetOfCurrentMatch();
  // Fills an empty player 1 slot from the league itself, asking for its player only when the
  // league holds any.
  if (!config().player1Character && !league.players.empty()) config().player1Character = league.GetPlayer();
  if (!config().player1Character || !config().player2Character) {
    // A league no fight can come from: back to its door, which offers a new one.
    WriteLog("the league cannot go on: no fighter for one side of the match");
    StartLeagueMainScreen();
    return;
  }
  // Runs once both slots are known to be filled, since it copies the indexes of the fighters found
  // at that moment.
  SetCharacterIndexes();
  SetStage(config().GetRandomStage());
  WriteLog("Start league");
  WriteLog("Match: " + std::to_string(league.matchNo));
  WriteLog("P1: " + (GetPlayer1() ? GetPlayer1()->characterName : std::string()));
  WriteLog("P2: " + (GetPlayer2() ? GetPlayer2()->characterName : std::string()));
  StartLeagueModeBeforeConversationScreen();
}

void FightHub::StartStoryMode() { StartStoryMode(Gui().defaultFadeDuration); }

// Puts the story's run state back to its start before the screen changes, so nothing from an
// earlier run carries over. RouteAfterFight later adds to defeatedOpponents and reads
// currentBattleInformation, which stays null until a battle is chosen.
void FightHub::StartStoryMode(float fadeTime) {
  player1WonLastBattle() = true;
  gameMode() = GameMode::StoryMode;
  HumanAgainstComputer();
  StoryModeInfo& story = storyMode();
  story.continueByWatchingVideo = false;
  story.hasStory = false;
  // Groups and battles are counted from 0, so -1 stands before the first one and must not be used
  // to index the lists.
  story.currentGroup = -1;
  story.currentBattle = -1;
  story.currentBattleInformation = nullptr;
  story.defeatedOpponents.clear();
  // Each run starts again from the configured permission.
  story.fightAgainstHimself = story.canFightAgainstHimself;
  // The callback captures fadeTime by value, so it does not depend on this call still being on the
  // stack when it runs.
  SwitchScreen(Gui().storyModeTutorialScreen, fadeTime, false,
               [fadeTime] { StartCharacterSelectionScreen(fadeTime); });
}

// Prepares only the mode and the sides; it opens no screen, so the caller has to do that.
void FightHub::StartPlayerVersusCpu() {
  WriteLog("start versus");
  gameMode() = GameMode::VersusMode;
  HumanAgainstComputer();
}

// With neither side a computer, ApplyStats treats both fighters as human players. RouteAfterFight
// has no case for this mode, so its fights end at the main menu without a final experience
// calculation.
void FightHub::StartTrainingMode() {
  gameMode() = GameMode::TrainingRoom;
  SetCPU(1, false);
  SetCPU(2, false);
  StartCharacterSelectionScreen();
}

// ---- screens ----

void FightHub::StartLeagueMainScreen() {
  gameMode() = GameMode::LeagueMode;
  SwitchScreen(Gui().leaderBoardMainScreen, 0);
}

// A routine that does its work only while something runs it; RouteAfterSelection starts it on the
// selection screen, which stays up for the half second before the switch.
Routine FightHub::StartLeaderBoardScreen() {
  co_await Seconds{0.5};
  SwitchScreen(Gui().leaderBoardScreen, 0);
}

// The mode changes after the wait, not at the call, so code running during that second still sees
// the previous gameMode().
Routine FightHub::StartTutorialScreen(GameMode mode) {
  co_await Seconds{1.0};
  gameMode() = mode;
  SwitchScreen(Gui().tutorialScreen, 0);
}

void FightHub::StartLeagueModeBeforeConversationScreen() { Direct(Gui().leagueModeBeforeConversationScreen); }
void FightHub::StartLeagueModeAfterConversationScreen() { Direct(Gui().leagueModeAfterConversationScreen); }
void FightHub::StartResultScreen() { Direct(Gui().resultScreen); }
void FightHub::StartLeagueModeCongratulationScreen() { Direct(Gui().leagueModeCongratulationScreen); }
void FightHub::StartChampionshipBoardScreen() { Direct(Gui().championshipMatchBoardScreen); }

// Prepares the round before showing it: the opponent is put in as player 2 first, and only then
// are the indexes copied, or player 2's index would be that of the previous opponent.
void FightHub::StartChampionshipBeforeConversationScreen() {
  HumanAgainstComputer();
  SetPlayer2(config().championshipMode.GetOpponentOfPlayerInEachRound());
  SetCharacterIndexes();
  Direct(Gui().championshipConversationBeforeBattleScreen);
}

void FightHub::StartChampionshipAfterConversationScreen() { Direct(Gui().championshipConversationAfterBattleScreen); }
void FightHub::StartChampionshipContinueScreen() { Direct(Gui().championshipContinueScreen); }
void FightHub::StartChampionshipCongratulationScreen() { Direct(Gui().championshipCongratulationScreen); }
// Opens the same template as StartChampionshipBeforeConversationScreen but leaves the sides, the
// opponent and the indexes as they are.
void FightHub::StartChampionshipConversationBeforeScreen() { Direct(Gui().championshipConversationBeforeBattleScreen); }
void FightHub::StartChampionshipConversationAfterScreen() { Direct(Gui().championshipConversationAfterBattleScreen); }

void FightHub::StartShopScreen(std::function<void()> callback) {
  StartShop(Gui().shopScreen, std::move(callback), Gui().defaultFadeDuration);
}
void FightHub::StartComboShopScreen(std::function<void()> callback) {
  StartShop(Gui().specialMoveShopScreen, std::move(callback), Gui().defaultFadeDuration);
}
void FightHub::StartClothShopScreen(std::function<void()> callback) {
  StartShop(Gui().clothShop, std::move(callback), Gui().defaultFadeDuration);
}
// Passes an empty callback and a fade of 0, where the other shop starts use the default fade.
void FightHub::StartShopOptionScreen() { StartShop(Gui().shopOptionScreen, {}, 0); }

void FightHub::StartMoreGamesScreen() {
  if (!Gui().moreGamesScreen) {
    WriteLog("shop screen template is not set");
    return;
  }
  // Goes through Direct, so keepFight is false here, unlike in the shop starts.
  Direct(Gui().moreGamesScreen);
}

void FightHub::StartStoryModeTutorialScreen() { StartModeTutorial(Gui().storyModeTutorialScreen); }
void FightHub::StartVersusModeTutorialScreen() { StartModeTutorial(Gui().versusModeTutorialScreen); }

// ---- league reminders ----

void FightHub::SetLeagueModeNotificationAndroid() {
  // Both platform entries make the same call; the selected language index decides the language of
  // the reminders.
  config().notificationSettings.BuildAndLog(config().selectedLanguageIndex);
}

void FightHub::SetLeagueModeNotificationIOS() {
  config().notificationSettings.BuildAndLog(config().selectedLanguageIndex);
}

// ---- adverts ----

void FightHub::PlayAVideo() { ShowInterstitialAdvert(); }

bool FightHub::PlayAdcolony() {
  WriteLog("zone id: " + config().adsAndSharingConfig.androidAdColonyZoneID);
  WriteLog("couldn't Play ad colony");
  return false;
}

void FightHub::OnVideoFinished(bool) { WriteLog("On Video Finished"); }
void FightHub::ShowAds() {}
void FightHub::HideAds() {}

}  // namespace brawlnova
