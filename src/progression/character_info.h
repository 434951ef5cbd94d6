#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/fighter_info.h"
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

// A fighter definition: the framework's fight fields and the game's additions
// (unlock prices, stats, chosen combos, clothes, conversation lines).
class CharacterInfo : public FighterInfo {
 public:
  int expForUnlocking = 1;
  int coinForUnlocking = 1;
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

  std::unique_ptr<FighterInfo> Clone() const override { return std::make_unique<CharacterInfo>(*this); }
};

// The game's record of a framework fighter (the game makes every fighter as a
// CharacterInfo); null stays null.
inline CharacterInfo* AsCharacter(FighterInfo* fighter) { return static_cast<CharacterInfo*>(fighter); }
inline const CharacterInfo* AsCharacter(const FighterInfo* fighter) {
  return static_cast<const CharacterInfo*>(fighter);
}

}  // namespace brawlnova
