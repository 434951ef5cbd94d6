/*
 * Holds the economy's settings and counters together with the names under which its lasting state
 * is stored. Prices and bonuses are computed on demand from a base amount and a counter, so
 * changing either takes effect at the next query. The key texts are the link to saved values:
 * altering one makes existing players' state under it unreachable.
 */
#pragma once
#include <string>
#include <vector>

#include "platform/saturating.h"
#include "progression/game_difficulty.h"

namespace brawlnova {

// The player's economy state not tied to one fighter: difficulty, continue
// price, story bonus, fighter unlocks, sharing reward and first-time flags.
// Settings come from the asset; state lives in the preferences store.
class ExpAndCoinConfigs {
 public:
  int shareRewardCoin = 0;
  int maxShowShareDialogCount = 3;
  int expBonus = 10;
  int videoRewardCoin = 10;
  int coinForContinue = 10;
  std::vector<int> coinForWinningLeagueMode;
  int coinForWinningChampionshipMode = 0;
  // Number of the next story bonus, counted from 1 and raised by
  // PlayerExperience::CalculateFinalExperience after a story fight.
  int expBonusCount = 1;
  int continueByCoinCount = 1;
  // Percentages indexed by GameDifficulty, so their order must follow the enum: Normal is 1 and
  // gives 10 percent.
  std::vector<int> bonusExp{0, 10, 20};

  const std::string gameDifficultyKey = "difficulty";
  const std::string selectDifficultyForTheFirstTimeKey = "selectDifficultyForTheFirstTime";
  const std::string selectLanguageForTheFirstTimeKey = "selectLanguageForTheFirstTimeKey";
  const std::string receivingSharingRewardKey = "hasRecievedSharingReward";
  const std::string showingSharingDialogForTheFirstTimeKey = "showingSharingDialogForTheFirstTime";
  const std::string showingShareDialogCountKey = "showingShareDialogCountKey";
  const std::string unlockableKey = "_unlockable";
  // Compared as exact text with the stored state; neither this nor lockedKey may be empty, since
  // empty marks a fighter as not initialised.
  const std::string unlockedKey = "unlocked";
  const std::string lockedKey = "locked";
  const std::string resetUnlockKey = "resetUnlock";

  void InitData() { InitUnlockingCharacter(); }
  void InitUnlockingCharacter();
  bool IsCharacterInited(int characterIndex) const;
  bool IsCharacterUnlocked(int characterIndex) const;
  void UnlockCharacter(int characterIndex);
  void ResetUnlockingCharacter();
  void CheckResetUnlock();

  void SetDifficulty(GameDifficulty difficulty);
  GameDifficulty GetDifficulty() const;
  int GetExpBonusOfDifficulty(GameDifficulty difficulty) const;
  int GetExpBonusOfCurrentDifficulty() const { return GetExpBonusOfDifficulty(GetDifficulty()); }
  // Grows with each counted story fight: a base of 10 gives 10, 20, then 30, and stops at the
  // integer limit rather than wrapping.
  int GetBonusExp() const { return SaturatedMultiply(expBonus, expBonusCount); }
  // The price of the next continue, not the sum paid so far; SpendCoinToContinue reads it before
  // raising the counter.
  int GetCoinForContinue() const { return coinForContinue * continueByCoinCount; }
  bool SpendCoinToContinue();
  void ResetStoryMoveVariables();

  bool CheckEnableKey(const std::string& key) const;
  void DisableKey(const std::string& key);
  void ResetKeyCount(const std::string& key);
  void IncreaseKeyCount(const std::string& key);
  bool HasShowingShareDialogCountReachedMaxCount() const;
  void ResetAllKey();

  // Pays the sharing reward once; true when it was paid now.
  bool ReceiveSharingReward();

 private:
  // The index comes first, so fighter 3 is stored under 3_unlockable.
  std::string UnlockKey(int characterIndex) const { return std::to_string(characterIndex) + unlockableKey; }
};

}  // namespace brawlnova
