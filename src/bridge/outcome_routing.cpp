// What the game does around a fight: stats at its start, experience per won
// round, the result per mode at its end, and where a chosen fighter leads.
#include "bridge/outcome_routing.h"

#include "bridge/bridge.h"
#include "bridge/global_info.h"
#include "framework/fight_hub.h"
#include "framework/game.h"
#include "framework/services.h"
#include "framework/stock/battle_gui.h"
#include "framework/stock/stock_flows.h"

namespace brawlnova {

namespace {

// Runs at the start of a fight. Both fighters must be CharacterInfo records, as AddFighter makes
// them, because the conversion results are dereferenced without a check.
void ApplyStats(FighterInfo& player1, FighterInfo& player2, const StageOptions*) {
  CharacterInfo& p1 = *AsCharacter(&player1);
  CharacterInfo& p2 = *AsCharacter(&player2);
  WriteLog("p1 apply stats");
  // A human player's stats include its two chosen combos, added once; a computer player gets none.
  p1.ApplyStats(FightHub::GetCPU(1));
  WriteLog("p2 apply stats");
  p2.ApplyStats(FightHub::GetCPU(2));
  // Experience starts afresh here, before the round and special-move hooks add to it during the
  // fight.
  Experience().ResetVariables();
}

void CountRoundExperience(FighterInfo* winner, FighterInfo* /*loser*/) {
  const BattleGUI* gui = CurrentBattleGUI();
  // Only rounds won by player 1 count; a round without a winner, or one with no battle GUI, adds
  // nothing.
  if (!winner || !gui || winner != gui->player1.character) return;
  const GameMode mode = FightHub::gameMode();
  // Training and other modes earn no round experience.
  if (mode != GameMode::StoryMode && mode != GameMode::VersusMode && mode != GameMode::LeagueMode &&
      mode != GameMode::ChampionshipMode) {
    return;
  }
  // The share of life left to the winner: 250 of 1000 points gives 0.25. A maximum of 0 gives 0
  // instead of a division by zero.
  const float left = winner->lifePoints > 0 ? winner->currentLifePoints / static_cast<float>(winner->lifePoints) : 0;
  Experience().CalculateExperienceOfEachRound(static_cast<double>(left));
}

// Player 1's moves as they start: logged, and its special combos counted into the fight's experience.
void CountSpecialMove(int player, const MoveInfo& move) {
  // Moves of player 2 are ignored, and so are player 1's when a computer plays that side.
  if (player != 1 || FightHub::GetCPU(1)) return;
  WriteLog("move : " + move.moveName);
  const BattleGUI* gui = CurrentBattleGUI();
  const CharacterInfo* fighter = gui ? AsCharacter(gui->player1.character) : nullptr;
  if (!fighter) return;
  // Combos are recognised by move name, and an unset combo slot matches nothing. A combo chosen
  // for both slots still counts once per start.
  const bool special = (fighter->firstCombo && move.moveName == fighter->firstCombo->moveName) ||
                       (fighter->secondCombo && move.moveName == fighter->secondCombo->moveName);
  if (special) Experience().IncreaseSpecialMoveCount();
}

void SetPlayerWinMatchInLeagueMode(bool win) { FightHub::config().leagueMode.GoToNextMatch(win); }

void RouteAfterFight(BattleGUI& gui, FighterInfo* winner, FighterInfo* /*loser*/) {
  // A fight without a winner gives false, so a draw takes the branch of a defeat wherever a mode
  // does not tell them apart.
  const bool won = winner != nullptr && winner == gui.player1.character;
  GlobalInfo& config = FightHub::config();
  switch (FightHub::gameMode()) {
    case GameMode::StoryMode: {
      StoryModeInfo& story = config.storyMode;
      if (won) {
        // The final experience is worked out before the next screen is started, so it is ready
        // when that screen opens.
        config.playerExperience.CalculateFinalExperience();
        if (story.currentBattleInformation) {
          story.defeatedOpponents.push_back(story.currentBattleInformation->opponentCharacterIndex);
        }
        const StoryModeBattle* battle = story.currentBattleInformation;
        // Slot returns the address of the named slot's template pointer, so there are two levels
        // of null: no screen named for this battle, or a named slot with no template. Both end up
        // passing nullptr on.
        const ScreenTemplate** after =
            battle && !battle->conversationAfterBattle.empty() ? config.gameGUI.Slot(battle->conversationAfterBattle)
                                                                : nullptr;
        FightHub::StartStoryModeConversationAfterBattleScreen(after ? *after : nullptr,
                                                              config.gameGUI.defaultFadeDuration);
      } else {
        FightHub::StartStoryModeContinueScreen();
      }
      break;
    }
    case GameMode::VersusMode:
      if (won) {
        FightHub::wonPlayer() = 1;
        config.playerExperience.CalculateFinalExperience();
      } else {
        // A draw lands here too and is recorded as a win for player 2.
        FightHub::wonPlayer() = 2;
      }
      FightHub::StartResultScreen();
      break;
    case GameMode::LeagueMode:
      if (won) {
        FightHub::wonPlayer() = 1;
        config.playerExperience.CalculateFinalExperience();
        SetPlayerWinMatchInLeagueMode(true);
        WriteLog("League mode calculate exp");
      } else {
        // The league moves on after a defeat or a draw as well; the match is not repeated.
        SetPlayerWinMatchInLeagueMode(false);
      }
      FightHub::StartLeagueModeAfterConversationScreen();
      break;
    case GameMode::ChampionshipMode:
      if (won) {
        config.championshipMode.FinishRound(true);
        WriteLog("win championship");
        FightHub::wonPlayer() = 1;
        config.playerExperience.CalculateFinalExperience();
      } else if (winner != nullptr && winner == gui.player2.character) {
        FightHub::wonPlayer() = 2;
      }
      FightHub::StartChampionshipAfterConversationScreen();
      break;
    default:
      // Training and other modes: the framework's own way out of a finished fight.
      FightHub::StartMainMenuScreen();
      break;
  }
}

// The game's own modes after the fighter is chosen; the framework routes the others.
bool RouteAfterSelection(CharacterSelectionScreen& screen) {
  GlobalInfo& config = FightHub::config();
  switch (FightHub::gameMode()) {
    case GameMode::LeagueMode:
      // When no league is created, nothing is started and the selection screen stays. The result
      // is still true, which keeps the framework from routing the choice its own way.
      if (config.leagueMode.StartNewLeague({})) screen.StartRoutine(FightHub::StartLeaderBoardScreen());
      return true;
    case GameMode::ChampionshipMode:
      // The same holds here: if the players cannot be set up, the selection stays and the
      // framework does not step in.
      if (config.championshipMode.InitPlayers()) FightHub::StartChampionshipBoardScreen();
      return true;
    default:
      return false;
  }
}

// Going back leads to the league's main screen for a league but to the main menu for a
// championship; false leaves the way back to the framework.
bool RouteBackFromSelection(CharacterSelectionScreen&) {
  switch (FightHub::gameMode()) {
    case GameMode::LeagueMode: FightHub::StartLeagueMainScreen(); return true;
    case GameMode::ChampionshipMode: FightHub::StartMainMenuScreen(); return true;
    default: return false;
  }
}

}  // namespace

// Must run once per game: most of the hooks are appended to lists, so a second call would count
// each round and special move twice and ask for two interstitials per fight.
void InstallOutcomeRouting(Game& game) {
  GameHooks& hooks = game.hooks;
  hooks.gameBegin.push_back(ApplyStats);
  hooks.roundEnd.push_back(CountRoundExperience);
  hooks.moveStart.push_back(CountSpecialMove);
  // Ignores who won and which mode it is, so each finished fight asks for an interstitial.
  hooks.gameEnd.push_back([](FighterInfo*, FighterInfo*) {
    WriteLog("game ends: showing an interstitial");
    ShowInterstitialAdvert();
  });
  hooks.afterFight = RouteAfterFight;
  hooks.afterCharacterSelection = RouteAfterSelection;
  hooks.backFromCharacterSelection = RouteBackFromSelection;
  hooks.mainMenuStarting.push_back([] { FightHub::config().expAndCoinConfigs.ResetStoryMoveVariables(); });
  hooks.fightAbandoned.push_back([] {
    // Leaving a league match makes the same call as losing it, so giving up does not keep the
    // match open.
    if (FightHub::gameMode() == GameMode::LeagueMode) FightHub::config().leagueMode.GoToNextMatch(false);
    FightHub::ShowAds();
  });
  hooks.characterUnlocked = [](int index) { return FightHub::config().expAndCoinConfigs.IsCharacterUnlocked(index); };
  // Each screen gets pointers into the configuration, which lives for the whole run; screens must
  // not delete them.
  hooks.screenShowing.push_back([](GameScreen& screen) {
    GlobalInfo& config = FightHub::config();
    screen.playerVariable = &config.expAndCoinConfigs;
    screen.playerExperience = &config.playerExperience;
  });
}

}  // namespace brawlnova
