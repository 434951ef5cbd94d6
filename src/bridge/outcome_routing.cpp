// What the game does around a fight: stats at its start, experience per won
// round, the result per mode at its end, and where a chosen fighter leads.
#include "framework/fight_hub.h"
#include "framework/game.h"
#include "framework/services.h"
#include "framework/stock/battle_gui.h"
#include "framework/stock/stock_flows.h"

namespace brawlnova {

namespace {
constexpr float kAfterSelectionDelay = 0.8f;
}

void BattleGUI::OnGameBegin(CharacterInfo& p1, CharacterInfo& p2, const StageOptions* stage) {
  player1.character = &p1;
  player2.character = &p2;
  WriteLog("p1 apply stats");
  // A human player's stats include its two chosen combos, added once; a computer player gets none.
  p1.ApplyStats(FightHub::GetCPU(1));
  WriteLog("p2 apply stats");
  p2.ApplyStats(FightHub::GetCPU(2));
  for (BattleGUIPlayer* record : {&player1, &player2}) {
    record->targetLife = static_cast<float>(record->character->lifePoints);
    record->totalLife = static_cast<float>(record->character->lifePoints);
    record->wonRounds = 0;
  }
  if (stage) FightHub::PlayMusic(stage->music);
  FightHub::config().playerExperience.ResetVariables();
  isRunning = true;
}

void BattleGUI::OnRoundEnd(CharacterInfo* winner, CharacterInfo* /*loser*/) {
  if (!winner || winner != player1.character || !playerExp) return;
  const GameMode mode = FightHub::gameMode();
  if (mode != GameMode::StoryMode && mode != GameMode::VersusMode && mode != GameMode::LeagueMode &&
      mode != GameMode::ChampionshipMode) {
    return;
  }
  const float left = winner->lifePoints > 0 ? winner->currentLifePoints / static_cast<float>(winner->lifePoints) : 0;
  playerExp->CalculateExperienceOfEachRound(static_cast<double>(left));
}

void BattleGUI::OnMoveStart(int player, const MoveInfo& move) {
  if (player != 1 || FightHub::GetCPU(1)) return;
  WriteLog("move : " + move.moveName);
  const CharacterInfo* fighter = player1.character;
  if (!fighter || !playerExp) return;
  const bool special = (fighter->firstCombo && move.moveName == fighter->firstCombo->moveName) ||
                       (fighter->secondCombo && move.moveName == fighter->secondCombo->moveName);
  if (special) playerExp->IncreaseSpecialMoveCount();
}

void BattleGUI::SetPlayerWinMatchInLeagueMode(bool win) { FightHub::config().leagueMode.GoToNextMatch(win); }

void BattleGUI::OnGameEnd(CharacterInfo* winner, CharacterInfo* /*loser*/) {
  isRunning = false;
  if (controllerLayout) controllerLayout->SetActive(false);
  const bool won = winner != nullptr && winner == player1.character;
  GlobalInfo& config = FightHub::config();
  switch (FightHub::gameMode()) {
    case GameMode::StoryMode: {
      StoryModeInfo& story = config.storyMode;
      if (won) {
        config.playerExperience.CalculateFinalExperience();
        if (story.currentBattleInformation) {
          story.defeatedOpponents.push_back(story.currentBattleInformation->opponentCharacterIndex);
        }
        const StoryModeBattle* battle = story.currentBattleInformation;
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
      } else if (winner != nullptr && winner == player2.character) {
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

void CharacterSelectionScreen::GoToNextScreen() {
  closing = true;
  GlobalInfo& config = FightHub::config();
  switch (FightHub::gameMode()) {
    case GameMode::StoryMode:
      FightHub::DelaySynchronizedAction([] { FightHub::StartStoryModeBattle(); }, kAfterSelectionDelay);
      break;
    case GameMode::VersusMode:
    case GameMode::TrainingRoom:
      FightHub::DelaySynchronizedAction([] { FightHub::StartStageSelectionScreen(); }, kAfterSelectionDelay);
      break;
    case GameMode::LeagueMode:
      if (config.leagueMode.StartNewLeague({})) StartRoutine(FightHub::StartLeaderBoardScreen());
      break;
    case GameMode::ChampionshipMode:
      if (config.championshipMode.InitPlayers()) FightHub::StartChampionshipBoardScreen();
      break;
    default:
      break;
  }
}

void CharacterSelectionScreen::GoToPreviousScreen() {
  closing = true;
  switch (FightHub::gameMode()) {
    case GameMode::LeagueMode: FightHub::StartLeagueMainScreen(); break;
    case GameMode::VersusMode:
    case GameMode::ChampionshipMode:
    case GameMode::StoryMode:
    case GameMode::TrainingRoom: FightHub::StartMainMenuScreen(); break;
    default: break;
  }
}

}  // namespace brawlnova
