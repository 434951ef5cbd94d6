#pragma once
#include <string>
#include <vector>

#include "progression/game_difficulty.h"

namespace brawlnova {

// One upgradable stat of a fighter: a ladder of levels with experience and coin
// prices and a value per level, the level reached (stored under `key`), and the
// levels added tentatively in the upgrade shop (`upgradeTemp` − 1 of them).
class UpgradingStat {
 public:
  int currentLevel = 0;
  std::string name;
  std::vector<int> expForEachLevel{1, 1, 1, 1};
  std::vector<int> coinForEachLevel{1, 1, 1, 1};
  std::vector<float> statValues{1, 1, 1, 1};
  int upgradeTemp = 0;
  std::string key;

  // Persistence.
  void LoadLevel();
  void SaveLevel();
  int GetLevel() const;
  void reset();

  // Level queries on the in-memory level.
  bool isMaxLevel() const;
  int GetUpdradableLevel() const;
  int GetExpOfNextLevel() const;
  int GetCoinOfNextLevel() const;
  bool isExpEnough(int exp) const;
  bool isCoinEnough(int coin) const;

  // Stat values.
  float GetStatValueOfFirstLevel() const;
  float GetStatValueOfCurrentLevel();
  float GetMaxStatValue() const;
  float GetStatValueOfDifficulty(GameDifficulty difficulty) const;
  float GetValueByUpgradeTemp() const;

  // Direct level changes.
  void IncreaseLevel(const std::string& upgradeMethod);
  void DecreaseLevel();

  // Tentative upgrade of the shop.
  void IncreaseTemp() { ++upgradeTemp; }
  void DecreaseTemp() { --upgradeTemp; }
  int GetIncreaseExpTemp();
  int GetDecreaseExpTemp();
  int GetActualSpendingExp() const;
  int GetExpByUpgradeTemp() const;
  bool GetDisableDecrease() const { return upgradeTemp == 1; }
  int GetTotalUpgradeExp() const;
  void Upgrade();

 private:
  int levelCount() const { return static_cast<int>(expForEachLevel.size()); }
  static int Entry(const std::vector<int>& ladder, int index);
};

}  // namespace brawlnova
