/*
 * Tracks how far one stat has been raised and what raising it costs. The price at index n of
 * either ladder buys level n, and currentLevel is a copy of the number stored through Prefs().
 * Price and level queries read that copy, so LoadLevel has to run before them, while GetLevel
 * reads the store itself. The shop queues levels by counting upgradeTemp up from 1; Upgrade then
 * pays for the queue, moves the level and saves it.
 */
#include "progression/upgrading_stat.h"

#include <algorithm>

#include "framework/services.h"
#include "progression/progression_data.h"
#include "platform/text_format.h"

namespace brawlnova {

int UpgradingStat::Entry(const std::vector<int>& ladder, int index) {
  return index >= 0 && index < static_cast<int>(ladder.size()) ? ladder[index] : 0;
}

void UpgradingStat::LoadLevel() { currentLevel = Prefs().GetInt(key); }

void UpgradingStat::SaveLevel() {
  Prefs().SetInt(key, currentLevel);
  LoadLevel();
}

int UpgradingStat::GetLevel() const { return Prefs().GetInt(key); }

void UpgradingStat::reset() {
  currentLevel = 0;
  SaveLevel();
}

bool UpgradingStat::isMaxLevel() const { return levelCount() == currentLevel + 1; }

int UpgradingStat::GetUpdradableLevel() const { return levelCount() - 1 - currentLevel; }

// At level 1 this is entry 2. At the top level there is no next entry and entry 0 comes back
// instead, so the result alone does not tell that the ladder has ended.
int UpgradingStat::GetExpOfNextLevel() const {
  if (currentLevel >= 0 && currentLevel < levelCount() - 1) return expForEachLevel[currentLevel + 1];
  return Entry(expForEachLevel, 0);
}

int UpgradingStat::GetCoinOfNextLevel() const {
  const int n = static_cast<int>(coinForEachLevel.size());
  if (currentLevel >= 0 && currentLevel < n - 1) return coinForEachLevel[currentLevel + 1];
  return Entry(coinForEachLevel, 0);
}

bool UpgradingStat::isExpEnough(int exp) const {
  return currentLevel >= 0 && currentLevel < levelCount() - 1 && exp >= expForEachLevel[currentLevel + 1];
}

bool UpgradingStat::isCoinEnough(int coin) const {
  const int n = static_cast<int>(coinForEachLevel.size());
  return currentLevel >= 0 && currentLevel < n - 1 && coin >= coinForEachLevel[currentLevel + 1];
}

float UpgradingStat::GetStatValueOfFirstLevel() const { return statValues.empty() ? 0.0f : statValues[0]; }

float UpgradingStat::GetStatValueOfCurrentLevel() {
  LoadLevel();
  if (currentLevel >= 0 && currentLevel < static_cast<int>(statValues.size())) return statValues[currentLevel];
  return GetStatValueOfFirstLevel();
}

float UpgradingStat::GetMaxStatValue() const { return statValues.empty() ? 0.0f : statValues.back(); }

// Counts back from the end of the ladder: of four values Easy takes index 1, Normal 2 and Hard 3.
float UpgradingStat::GetStatValueOfDifficulty(GameDifficulty difficulty) const {
  const int length = static_cast<int>(statValues.size());
  int index = 0;
  switch (difficulty) {
    case GameDifficulty::Easy: index = length - 3; break;
    case GameDifficulty::Normal: index = length - 2; break;
    case GameDifficulty::Hard: index = length - 1; break;
  }
  // The asset guarantees three levels; a shorter ladder falls back to level 0.
  return index >= 0 && index < length ? statValues[index] : GetStatValueOfFirstLevel();
}

float UpgradingStat::GetValueByUpgradeTemp() const {
  // upgradeTemp is one more than the levels queued: level 1 with upgradeTemp 3 gives index 3. At
  // level 0 with upgradeTemp 0 the sum is -1, which max lifts to 0.
  const int index = std::max(currentLevel + upgradeTemp - 1, 0);
  return index < static_cast<int>(statValues.size()) ? statValues[index] : GetMaxStatValue();
}

void UpgradingStat::IncreaseLevel(const std::string& upgradeMethod) {
  if (currentLevel >= static_cast<int>(statValues.size()) - 1) return;
  if (upgradeMethod == "exp") {
    Experience().DecreaseExp(GetExpOfNextLevel());
  } else if (upgradeMethod == "coin" && !Coins().TryPay(GetCoinOfNextLevel())) {
    WriteLog("not enough coins to increase level");
    return;
  }
  // The price was looked up from currentLevel above, so the level moves only after payment.
  ++currentLevel;
  SaveLevel();
  WriteLog("increase level to: " + FormatNumber(currentLevel));
}

void UpgradingStat::DecreaseLevel() {
  if (currentLevel <= 0) return;
  --currentLevel;
  SaveLevel();
  WriteLog("decrease level to: " + FormatNumber(currentLevel));
}

// Queues one more level, then returns the price of the level after it, or -1 past the end. With
// four prices at level 1, upgradeTemp going from 1 to 2 returns entry 3, and the next call returns
// -1.
int UpgradingStat::GetIncreaseExpTemp() {
  ++upgradeTemp;
  const int sum = currentLevel + upgradeTemp;
  if (currentLevel < 0 || sum > levelCount()) return -1;
  WriteLog("currentLevel + upgradeTemp: " + FormatNumber(sum));
  if (sum >= levelCount()) return -1;
  const int price = expForEachLevel[sum];
  WriteLog("currentLevel + upgradeTemp: " + FormatNumber(sum) + " exp: " + FormatNumber(price));
  return price;
}

int UpgradingStat::GetDecreaseExpTemp() {
  --upgradeTemp;
  if (upgradeTemp <= 0) return -1;
  const int sum = currentLevel + upgradeTemp;
  WriteLog("currentLevel + upgradeTemp: " + FormatNumber(sum));
  return Entry(expForEachLevel, sum);
}

int UpgradingStat::GetActualSpendingExp() const { return Entry(expForEachLevel, currentLevel + upgradeTemp - 1); }

int UpgradingStat::GetExpByUpgradeTemp() const {
  const int index = currentLevel + upgradeTemp;
  return currentLevel >= 0 && index >= 0 && index < levelCount() ? expForEachLevel[index] : -1;
}

// Sums the queued levels only: at level 0 with upgradeTemp 3 and prices 0, 100, 200, 300 it adds
// 100 and 200. With upgradeTemp 1 the loop does not run and the total is 0.
int UpgradingStat::GetTotalUpgradeExp() const {
  int total = 0;
  for (int i = currentLevel + 1; i <= currentLevel + upgradeTemp - 1; ++i) total += Entry(expForEachLevel, i);
  return total;
}

void UpgradingStat::Upgrade() {
  if (upgradeTemp < 2) return;
  // Taken before currentLevel and upgradeTemp change, because both set the range that is summed.
  const int price = GetTotalUpgradeExp();
  WriteLog("upgrade " + name + " currentlevel: " + FormatNumber(currentLevel) + " to " +
           FormatNumber(currentLevel + upgradeTemp - 1) + " exp: " + FormatNumber(price));
  currentLevel += upgradeTemp - 1;
  upgradeTemp = 1;
  Experience().DecreaseExp(price);
  SaveLevel();
}

}  // namespace brawlnova
