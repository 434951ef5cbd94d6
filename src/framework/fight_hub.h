#pragma once
#include <functional>
#include <string>
#include <vector>

#include "framework/ai_options.h"
#include "framework/game_mode.h"
#include "platform/engine/routine.h"

namespace brawlnova {

class CharacterInfo;
class FighterInfo;
class GameScreen;
class Node;
struct ScreenTemplate;
class GlobalInfo;
struct StageOptions;
struct StoryModeInfo;

// The fighting framework's static hub: process-wide fields and operations, a
// facade over the running Game so that each Game starts from a clean state.
// One class holds the whole facade, so the game's operations are declared here
// too (naming only forward-declared types); each is defined in the layer and
// file its section names, and the framework itself calls none of them.
class FightHub {
 public:
  // Static fields. The configuration is the game's (src/bridge/global_info.cpp);
  // the framework reaches its own part through Config().
  static GlobalInfo& config();
  static GameMode& gameMode();
  static int& totalWinsEver();
  static bool& player1WonLastBattle();
  static int& player1RoundsWonLastBattle();
  static int& lastStageIndex();
  static bool& alreadyGetCoin();
  static bool& lockedShopScreen();
  static int& wonPlayer();
  static int& p1CharacterIndex();
  static int& p2CharacterIndex();

  // Computer difficulty.
  static void SetAIDifficulty(AIDifficultyLevel level);
  static const AIDifficultySettings* GetAIDifficulty(AIDifficultyLevel level);
  // The versus computer's difficulty, stored by position under "DifficultyLevel".
  static void SetAIDifficultyForVersusMode(AIDifficultyLevel level);
  static void SetAIDifficultyForVersusMode(const AIDifficultySettings& settings);
  // The championship's computer difficulty for a round (0 Easy, 1 Normal, 2 and later Hard).
  static void SetAIDifficultyForChampionshipMode(int roundNo);

  // Players and stages.
  static void SetCPU(int player, bool cpu);
  static bool GetCPU(int player);
  static void SetStage(const StageOptions* stage);

  // ---- Fighters as the game's records (src/progression/fight_hub_fighters.cpp) ----
  static CharacterInfo* GetPlayer1();
  static CharacterInfo* GetPlayer2();
  static void SetPlayer2(CharacterInfo* character);
  // Fighter lists, in `characters` order, empty entries skipped.
  static std::vector<CharacterInfo*> GetVersusModeSelectableCharacters();
  static std::vector<CharacterInfo*> GetStoryModeSelectableCharacters();
  static std::vector<CharacterInfo*> GetTrainingRoomSelectableCharacters();
  static std::vector<CharacterInfo*> GetSelectableCharacters();
  static CharacterInfo* GetCharacterByName(const std::string& name);

  static int GetCoin();

  // ---- The game's league reminders (src/bridge/) ----
  // Builds and logs the league reminders in the selected language.
  static void SetLeagueModeNotificationAndroid();
  static void SetLeagueModeNotificationIOS();

  // ---- Stock operations (src/framework/) ----

  // Screens: the current one, the canvas screens go under, showing and hiding.
  static GameScreen*& currentScreen();
  static Node*& canvas();
  static void ShowScreen(const ScreenTemplate* screenTemplate, std::function<void()> nextScreenAction = {});
  static void HideScreen(GameScreen* screen);
  // Stock starts: fade out over half the time, end the fight, replace the screen,
  // fade in over the other half. Without an argument: gameGUI.defaultFadeDuration.
  static void StartIntroScreen();
  static void StartIntroScreen(float fadeTime);
  static void StartMainMenuScreen();
  static void StartMainMenuScreen(float fadeTime);
  static void StartCreditsScreen();
  static void StartCreditsScreen(float fadeTime);
  static void StartOptionsScreen();
  static void StartOptionsScreen(float fadeTime);
  static void StartCharacterSelectionScreen();
  static void StartCharacterSelectionScreen(float fadeTime);
  static void StartStageSelectionScreen();
  static void StartStageSelectionScreen(float fadeTime);
  static void StartLoadingBattleScreen();
  static void StartLoadingBattleScreen(float fadeTime);
  static void StartNetworkGameScreen();
  static void StartNetworkGameScreen(float fadeTime);
  // The stock sequence for any template (`what` names it in the error of an empty one).
  static void StartScreen(const ScreenTemplate* screenTemplate, const std::string& what, float fadeTime,
                          std::function<void()> nextScreenAction = {});
  // The game's direct switch: replace at once while fading in from black over
  // fadeInTime (0: no fade); the fight is ended unless kept.
  static void SwitchScreen(const ScreenTemplate* screenTemplate, float fadeInTime, bool keepFight = false,
                           std::function<void()> nextScreenAction = {});

  // The fight scene.
  // The end of a fight: the game-end event (the game's interstitial), the win
  // flag and counters, then the HUD's OnGameEnd.
  static void FireGameEnds(FighterInfo* winner, FighterInfo* loser);
  static void StartGame(float fadeTime);
  static void EndGame();
  static void PauseGame(bool pause);
  static bool IsGamePaused();

  // Actions run after a delay, counted in simulation steps.
  static void DelayLocalAction(std::function<void()> action, float seconds);
  static void DelaySynchronizedAction(std::function<void()> action, float seconds);

  // Sound and music (clips by name; empty does nothing).
  static void PlaySound(const std::string& clip);
  static void PlayMusic(const std::string& clip);
  static void StopSounds();

  // Languages.
  static void SetLanguage();
  static void SetLanguage(int index);
  static void SetLanguage(const std::string& languageName);

  static void Quit();

  // ---- The game's additions (src/bridge/) ----
  // Mode starts.
  static void StartLeagueMode();
  static void StartChampionshipMode();
  static void StartLeagueModeBattle();
  static void StartStoryMode();
  static void StartStoryMode(float fadeTime);
  static void StartPlayerVersusCpu();
  static void StartTrainingMode();
  // Screen starts: the direct switch unless noted.
  static void StartLeagueMainScreen();  // immediate, no fade
  // Routines the caller runs on its own component: wait, then switch without fade.
  static Routine StartLeaderBoardScreen();
  static Routine StartTutorialScreen(GameMode mode);
  static void StartLeagueModeBeforeConversationScreen();
  static void StartLeagueModeAfterConversationScreen();
  static void StartResultScreen();
  static void StartLeagueModeCongratulationScreen();
  static void StartChampionshipBoardScreen();
  static void StartChampionshipBeforeConversationScreen();
  static void StartChampionshipAfterConversationScreen();
  static void StartChampionshipContinueScreen();
  static void StartChampionshipCongratulationScreen();
  static void StartChampionshipConversationBeforeScreen();
  static void StartChampionshipConversationAfterScreen();
  // The shops keep a running fight; the callback becomes the shop's back action.
  static void StartShopScreen(std::function<void()> callback);
  static void StartComboShopScreen(std::function<void()> callback);
  static void StartClothShopScreen(std::function<void()> callback);
  static void StartShopOptionScreen();  // immediate, no fade, keeps the fight
  static void StartMoreGamesScreen();
  static void StartStoryModeTutorialScreen();
  static void StartVersusModeTutorialScreen();

  // Adverts.
  static void PlayAVideo();
  static bool PlayAdcolony();
  static void OnVideoFinished(bool ad_was_shown);
  static void ShowAds();
  static void HideAds();


  // ---- Stock story flow (src/framework/stock/) ----
  static StoryModeInfo& storyMode();
  // The next story fight (or the same one after a defeat), with its conversation.
  static void StartStoryModeBattle();
  static void StartStoryModeBattle(float fadeTime);
  static void StartStoryModeConversationAfterBattleScreen(const ScreenTemplate* screenTemplate, float fadeTime);
  static void StartStoryModeContinueScreen();
  static void StartStoryModeContinueScreen(float fadeTime);
  static void StartStoryModeGameOverScreen();
  static void StartStoryModeGameOverScreen(float fadeTime);
  static void StartStoryModeCongratulationsScreen();
  static void StartStoryModeCongratulationsScreen(float fadeTime);
  static int GetLocalPlayer() { return 1; }

  // Keys of the hub's stored settings.
  static constexpr const char* kTotalWinsKey = "TotalWins";
  static constexpr const char* kDifficultyLevelKey = "DifficultyLevel";
  // The language the player chose, by its own name, restored at every start.
  static constexpr const char* kLanguageKey = "SelectedLanguage";
};

}  // namespace brawlnova
