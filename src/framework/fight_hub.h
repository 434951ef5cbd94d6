#pragma once
#include <string>
#include <vector>

#include "framework/ai_options.h"
#include "framework/game_mode.h"

namespace brawlnova {

class CharacterInfo;
class GlobalInfo;
struct StageOptions;

// The fighting framework's static hub: process-wide fields and operations, a
// facade over the running Game so that each Game starts from a clean state.
class FightHub {
 public:
  // Static fields.
  static GlobalInfo& config();
  static GameMode& gameMode();
  static int& totalWinsEver();
  static bool& player1WonLastBattle();
  static int& lastStageIndex();
  static bool& alreadyGetCoin();
  static bool& lockedShopScreen();
  static int& wonPlayer();
  static int& p1CharacterIndex();
  static int& p2CharacterIndex();

  // Computer difficulty.
  static void SetAIDifficulty(AIDifficultyLevel level);
  static const AIDifficultySettings* GetAIDifficulty(AIDifficultyLevel level);

  // Players and stages.
  static void SetCPU(int player, bool cpu);
  static bool GetCPU(int player);
  static CharacterInfo* GetPlayer1();
  static CharacterInfo* GetPlayer2();
  static void SetPlayer2(CharacterInfo* character);
  static void SetStage(const StageOptions* stage);

  // Fighter lists, in `characters` order, empty entries skipped.
  static std::vector<CharacterInfo*> GetVersusModeSelectableCharacters();
  static std::vector<CharacterInfo*> GetStoryModeSelectableCharacters();
  static std::vector<CharacterInfo*> GetTrainingRoomSelectableCharacters();
  static std::vector<CharacterInfo*> GetSelectableCharacters();
  static CharacterInfo* GetCharacterByName(const std::string& name);

  static int GetCoin();

  // The championship's computer difficulty for a round (0 Easy, 1 Normal, 2 and later Hard).
  static void SetAIDifficultyForChampionshipMode(int roundNo);
  // Builds and logs the league reminders in the selected language.
  static void SetLeagueModeNotificationAndroid();
  static void SetLeagueModeNotificationIOS();

  // Keys of the hub's stored settings.
  static constexpr const char* kTotalWinsKey = "TotalWins";
  static constexpr const char* kDifficultyLevelKey = "DifficultyLevel";
};

}  // namespace brawlnova
