// The game's operations on a fighter definition: stat levels, combo choices,
// and the fight values written at the start of every fight.
#include "progression/character_info.h"
#include "framework/fight_hub.h"
#include "framework/framework_config.h"
#include "progression/progression_data.h"
#include "framework/services.h"
#include "platform/preferences_store.h"
#include "platform/text_format.h"

namespace brawlnova {

namespace {

// One row per upgradable stat: where it sits in CharacterInfo, the start of its key and its short
// name. InitStat and resetStats loop over these rows, so a stat without a row would be neither
// loaded nor reset.
struct StatSlot {
  UpgradingStat CharacterInfo::*stat;
  const char* keyPrefix;
  const char* name;
};

constexpr StatSlot kStats[] = {
    {&CharacterInfo::upgradingStrength, "upgradingStrength_", "strength"},
    {&CharacterInfo::upgradingSpeed, "upgradingSpeed_", "speed"},
    {&CharacterInfo::upgradingTechnique, "upgradingTechnique_", "technique"},
    {&CharacterInfo::upgradingPowerCombo1, "upgradingPowerCombo1_", "combo1"},
    {&CharacterInfo::upgradingPowerCombo2, "upgradingPowerCombo2_", "combo2"},
};

std::string IndexKey(const char* prefix, int index) { return prefix + std::to_string(index); }

}  // namespace

// Has to run before the combo getters and setters and before ApplyStats: it sets characterIndex,
// from which the combo keys are built, and loads the stat levels.
void CharacterInfo::InitStat(int index) {
  characterIndex = index;
  for (const StatSlot& slot : kStats) {
    UpgradingStat& stat = this->*slot.stat;
    // Stat keys end in the fighter's name, as in "upgradingSpeed_Max", while combo keys end in the
    // index. Renaming a fighter or changing its index therefore changes the keys its progress goes
    // by. The key is set before LoadLevel is called.
    stat.key = slot.keyPrefix + characterName;
    stat.name = slot.name;
    stat.LoadLevel();
  }
  const std::string initKey = FIRST_INIT_COMBO_KEY + std::to_string(index);
  // While this fighter's marker is 0, both combo choices are set to entry 0 of their lists. The
  // marker then becomes 1, so later calls leave the player's choices alone. It is written last, so
  // a setup that stops halfway is done again.
  if (Prefs().GetInt(initKey) == 0) {
    Prefs().SetInt(IndexKey(FIRST_COMBO_KEY, index), 0);
    Prefs().SetInt(IndexKey(SECOND_COMBO_KEY, index), 0);
    Prefs().SetInt(initKey, 1);
  }
}

void CharacterInfo::resetStats() {
  for (const StatSlot& slot : kStats) (this->*slot.stat).reset();
}

// The choices live in the preferences, not in this object, so each apply step reads the latest
// one.
void CharacterInfo::SetFirstCombo(int comboIndex) { Prefs().SetInt(IndexKey(FIRST_COMBO_KEY, characterIndex), comboIndex); }
int CharacterInfo::GetFirstComboIndex() const { return Prefs().GetInt(IndexKey(FIRST_COMBO_KEY, characterIndex)); }
void CharacterInfo::SetSecondCombo(int comboIndex) {
  Prefs().SetInt(IndexKey(SECOND_COMBO_KEY, characterIndex), comboIndex);
}
int CharacterInfo::GetSecondComboIndex() const { return Prefs().GetInt(IndexKey(SECOND_COMBO_KEY, characterIndex)); }

// Turns the stats into fight values, by difficulty for a CPU fighter and by upgrade level for the
// player. The CPU branch returns before the combo steps, so only the player's fighter gets the
// chosen combos. The moves list must hold at least one set, because its first entry is used
// directly.
void CharacterInfo::ApplyStats(bool isCpu) {
  // Each fight starts from the configured moves, so combos of earlier fights never pile up.
  moves[0].attackMoves = moves[0].configuredAttackMoves;
  // Emptied as well, so a fighter now run by the CPU, or one whose stored index is outside the
  // list, does not keep a combo from an earlier fight.
  firstCombo.reset();
  secondCombo.reset();

  float strength, speed, technique;
  if (isCpu) {
    const GameDifficulty difficulty = Progression().expAndCoinConfigs.GetDifficulty();
    strength = upgradingStrength.GetStatValueOfDifficulty(difficulty);
    speed = upgradingSpeed.GetStatValueOfDifficulty(difficulty);
    technique = upgradingTechnique.GetStatValueOfDifficulty(difficulty);
  } else {
    strength = upgradingStrength.GetStatValueOfCurrentLevel();
    speed = upgradingSpeed.GetStatValueOfCurrentLevel();
    technique = upgradingTechnique.GetStatValueOfCurrentLevel();
  }
  lifePoints = static_cast<int>(strength);
  currentLifePoints = strength;
  physics.moveForwardSpeed = speed;
  physics.moveBackSpeed = speed;
  maxGaugePoints = static_cast<int>(technique);
  // The gauge starts empty, with the technique value as its upper end.
  currentGaugePoints = 0;

  if (isCpu) {
    WriteLog(std::string("cpu difficulty: ") + ToString(Progression().expAndCoinConfigs.GetDifficulty()));
    WriteLog("life: " + FormatNumber(lifePoints));
    WriteLog("move speed: " + FormatNumber(speed));
    return;
  }
  WriteLog("life: " + FormatNumber(lifePoints));
  WriteLog("move speed: " + FormatNumber(speed));
  WriteLog("gauge: " + FormatNumber(maxGaugePoints));
  ApplyFirstComboStat();
  ApplySecondComboStat();
  WriteLog(modelHasFighterController ? "control script != null" : "control script == null");
}

// Appends to the moves as they stand. Only ApplyStats restores the configured list, so calling
// this again without that adds both combos a second time.
void CharacterInfo::ApplyComboStat() {
  ApplyFirstComboStat();
  ApplySecondComboStat();
}

namespace {
// Prepares entry `index` of a combo list as this fighter's move; false when the
// stored index is outside the list, which the shop never stores.
bool PrepareCombo(const std::vector<Combo>& list, int index, int gaugeUsage, ButtonPress button,
                  std::optional<MoveInfo>& combo) {
  // Checked before the list is read. On failure combo is left untouched, so after the reset in
  // ApplyStats it stays empty.
  if (index < 0 || index >= static_cast<int>(list.size())) {
    WriteLog("combo index " + std::to_string(index) + " is not in the list; no combo added");
    return false;
  }
  // This is a copy, so the cost and button written below do not change the shop's list.
  combo = list[index].move;
  combo->gaugeUsage = gaugeUsage;
  // An empty list gets one entry, so that index 0 exists. Only that entry is replaced; further
  // ones stay as configured.
  if (combo->buttonExecution.empty()) combo->buttonExecution.resize(1);
  combo->buttonExecution[0] = button;
  return true;
}

// Drops the fraction just as ApplyStats does for maxGaugePoints, so costs and gauge match. At
// technique 301 the gauge holds 301, the first combo costs 301 / 2 = 150 and the second costs 301,
// the whole gauge.
int TechniqueOfCurrentLevel(UpgradingStat& technique) {
  return static_cast<int>(technique.GetStatValueOfCurrentLevel());
}
}  // namespace

void CharacterInfo::ApplyFirstComboStat() {
  const int index = GetFirstComboIndex();
  const auto& list = Progression().comboShopManager.combos1;
  if (!PrepareCombo(list, index, TechniqueOfCurrentLevel(upgradingTechnique) / 2, ButtonPress::Button6, firstCombo)) {
    return;
  }
  // Dereferencing is fine only after PrepareCombo returned true, which means firstCombo has been
  // filled.
  AddCombo(*firstCombo);
  WriteLog("combo 1 index: " + std::to_string(index) + " : " + firstCombo->moveName);
}

void CharacterInfo::ApplySecondComboStat() {
  const int index = GetSecondComboIndex();
  const auto& list = Progression().comboShopManager.combos2;
  if (!PrepareCombo(list, index, TechniqueOfCurrentLevel(upgradingTechnique), ButtonPress::Button7, secondCombo)) {
    return;
  }
  AddCombo(*secondCombo);
  WriteLog("combo 2 index: " + std::to_string(index) + " : " + secondCombo->moveName);
}

// Copies the combo to the end of the first move set, behind the configured moves, so later changes
// to firstCombo or secondCombo do not reach the set.
void CharacterInfo::AddCombo(const MoveInfo& combo) { moves[0].attackMoves.push_back(combo); }

// Lists the moves of every set, although combos are added only to the first. Run after ApplyStats,
// it shows the player's combos last in that set, with their gauge costs.
void CharacterInfo::LogAttackMoves() const {
  WriteLog("moves: " + std::to_string(moves.size()));
  for (const MoveSetData& set : moves) {
    WriteLog("attack moves: " + std::to_string(set.attackMoves.size()));
    for (const MoveInfo& move : set.attackMoves) {
      WriteLog("attack move: " + move.moveName + " gauge usage: " + std::to_string(move.gaugeUsage));
    }
  }
}

}  // namespace brawlnova
