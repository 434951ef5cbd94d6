#pragma once
#include <optional>
#include <string>
#include <vector>

#include "framework/move_info.h"
#include "progression/cloth_shop_manager.h"
#include "progression/upgrading_stat.h"

namespace brawlnova {

// A fighter's conversation lines in one language.
struct CharacterConversation {
  std::string languageName = "English";
  std::string beforeConversation = "beforeConversation";
  std::string afterConversation = "afterConversation";
};

struct PhysicsData {
  float moveForwardSpeed = 4.0f;
  float moveBackSpeed = 4.0f;
};

// One move set of a fighter: the attack moves of the coming fight, which are
// the configured ones followed by the chosen combos.
struct MoveSetData {
  std::vector<MoveInfo> configuredAttackMoves;
  std::vector<MoveInfo> attackMoves;
};

// A fighter definition: the framework's fight fields and the game's additions
// (unlock prices, stats, chosen combos, clothes, conversation lines).
class CharacterInfo {
 public:
  // Framework fields.
  std::string characterName;
  std::string characterDescription;
  std::string portrait;
  std::string characterModel;
  bool modelHasFighterController = true;
  int lifePoints = 1000;
  float currentLifePoints = 1000;
  int maxGaugePoints = 100;
  float currentGaugePoints = 0;
  PhysicsData physics;
  std::vector<MoveSetData> moves{MoveSetData{}};

  // The game's additions.
  int expForUnlocking = 1;
  int coinForUnlocking = 1;
  int characterIndex = 0;
  UpgradingStat upgradingStrength;
  UpgradingStat upgradingSpeed;
  UpgradingStat upgradingTechnique;
  UpgradingStat upgradingPowerCombo1;
  UpgradingStat upgradingPowerCombo2;
  std::optional<MoveInfo> firstCombo;
  std::optional<MoveInfo> secondCombo;
  ClothCollection clothCollection;
  static constexpr const char* FIRST_COMBO_KEY = "FIRST_COMBO_";
  static constexpr const char* SECOND_COMBO_KEY = "SECOND_COMBO_";
  const std::string FIRST_INIT_COMBO_KEY = "FIRST_INIT_COMBO_KEY_";
  std::vector<CharacterConversation> conversations{2};

  void InitStat(int index);
  void resetStats();
  void SetFirstCombo(int comboIndex);
  int GetFirstComboIndex() const;
  void SetSecondCombo(int comboIndex);
  int GetSecondComboIndex() const;
  void ApplyStats(bool isCpu);
  void ApplyComboStat();
  void ApplyFirstComboStat();
  void ApplySecondComboStat();
  void AddCombo(const MoveInfo& combo);
  void LogAttackMoves() const;
};

}  // namespace brawlnova
