/*
 * Keeps fighter unlocks, difficulty, continue payments and one-time flags, nearly all as values in
 * the preferences store. A fighter has three stored states: empty for not yet initialised,
 * unlocked and locked. InitUnlockingCharacter fills in just the empty ones, while the reset
 * methods overwrite what is there. The continue and story counters live in memory instead and
 * return to 1 through ResetStoryMoveVariables.
 */
#include "progression/exp_and_coin_configs.h"

#include "framework/fight_hub.h"
#include "framework/framework_config.h"
#include "progression/progression_data.h"
#include "framework/services.h"

namespace brawlnova {

namespace {
const std::vector<int>& VersusSelectable() { return Config().storyMode.selectableCharactersInVersusMode; }
}  // namespace

void ExpAndCoinConfigs::InitUnlockingCharacter() {
  for (int index : VersusSelectable()) {
    // A state already stored is kept, so calling this again does not take back an unlocked
    // fighter.
    if (IsCharacterInited(index)) continue;
    // Index 3 starts unlocked and index 4 locked.
    Prefs().SetString(UnlockKey(index), index <= 3 && index >= 0 ? unlockedKey : lockedKey);
  }
}

bool ExpAndCoinConfigs::IsCharacterInited(int characterIndex) const {
  return !Prefs().GetString(UnlockKey(characterIndex)).empty();
}

bool ExpAndCoinConfigs::IsCharacterUnlocked(int characterIndex) const {
  return Prefs().GetString(UnlockKey(characterIndex)) == unlockedKey;
}

void ExpAndCoinConfigs::UnlockCharacter(int characterIndex) { Prefs().SetString(UnlockKey(characterIndex), unlockedKey); }

void ExpAndCoinConfigs::ResetUnlockingCharacter() {
  for (int index : VersusSelectable()) {
    // Stricter than the initial fill: just 0 and 1 stay open, so fighter 2 is locked again even if
    // the player had unlocked it.
    const std::string& state = index == 0 || index == 1 ? unlockedKey : lockedKey;
    Prefs().SetString(UnlockKey(index), state);
    WriteLog("Reset unlocking character: " + std::to_string(index) + " " + state);
  }
}

// The stored flag limits the reset to one run per preferences store; without it, each call would
// wipe later unlocks.
void ExpAndCoinConfigs::CheckResetUnlock() {
  if (Prefs().GetInt(resetUnlockKey) != 0) return;
  ResetUnlockingCharacter();
  Prefs().SetInt(resetUnlockKey, 1);
}

void ExpAndCoinConfigs::SetDifficulty(GameDifficulty difficulty) {
  Prefs().SetInt(gameDifficultyKey, static_cast<int>(difficulty));
  // The stored number alone does not reach the AI, so the matching level is handed to the hub as
  // well.
  switch (difficulty) {
    case GameDifficulty::Easy: FightHub::SetAIDifficulty(AIDifficultyLevel::Easy); break;
    case GameDifficulty::Normal: FightHub::SetAIDifficulty(AIDifficultyLevel::Normal); break;
    case GameDifficulty::Hard: FightHub::SetAIDifficulty(AIDifficultyLevel::Hard); break;
  }
}

GameDifficulty ExpAndCoinConfigs::GetDifficulty() const {
  return static_cast<GameDifficulty>(Prefs().GetInt(gameDifficultyKey));
}

int ExpAndCoinConfigs::GetExpBonusOfDifficulty(GameDifficulty difficulty) const {
  // A negative number turns into a very large size_t, so the one upper check covers both ends.
  const auto index = static_cast<size_t>(difficulty);
  // A stored value outside the three levels earns no bonus rather than reading past the list.
  return index < bonusExp.size() ? bonusExp[index] : 0;
}

bool ExpAndCoinConfigs::SpendCoinToContinue() {
  const int price = GetCoinForContinue();
  if (!Coins().TryPay(price)) return false;
  WriteLog("spend coint to continue: " + std::to_string(price));
  // Raised after a successful payment only, so a refused one leaves the price alone. With
  // coinForContinue at 10 the continues cost 10, 20, then 30.
  ++continueByCoinCount;
  return true;
}

void ExpAndCoinConfigs::ResetStoryMoveVariables() {
  // Both counters are multipliers, so they restart at 1; 0 would make the first continue free and
  // the first bonus nothing.
  expBonusCount = 1;
  continueByCoinCount = 1;
}

// The sense is inverted: 0 means still enabled and any other number disabled, so ResetKeyCount
// also re-enables a flag.
bool ExpAndCoinConfigs::CheckEnableKey(const std::string& key) const { return Prefs().GetInt(key) == 0; }

void ExpAndCoinConfigs::DisableKey(const std::string& key) { Prefs().SetInt(key, 1); }

void ExpAndCoinConfigs::ResetKeyCount(const std::string& key) { Prefs().SetInt(key, 0); }

void ExpAndCoinConfigs::IncreaseKeyCount(const std::string& key) { Prefs().SetInt(key, Prefs().GetInt(key) + 1); }

bool ExpAndCoinConfigs::HasShowingShareDialogCountReachedMaxCount() const {
  return Prefs().GetInt(showingShareDialogCountKey) >= maxShowShareDialogCount;
}

void ExpAndCoinConfigs::ResetAllKey() {
  for (const std::string* key : {&receivingSharingRewardKey, &showingSharingDialogForTheFirstTimeKey,
                                 &showingShareDialogCountKey, &selectDifficultyForTheFirstTimeKey,
                                 &selectLanguageForTheFirstTimeKey}) {
    Prefs().SetInt(*key, 0);
  }
  // Empty text makes IsCharacterInited false, so the next InitUnlockingCharacter assigns the
  // starting states again. The difficulty and the resetUnlock flag are left as stored.
  for (int index : VersusSelectable()) Prefs().SetString(UnlockKey(index), "");
}

bool ExpAndCoinConfigs::ReceiveSharingReward() {
  if (!CheckEnableKey(receivingSharingRewardKey)) {
    WriteLog("no free coin for this sharing" + std::to_string(shareRewardCoin));
    return false;
  }
  Coins().Award(shareRewardCoin);
  // Closes the reward, so the next call stops at the check above until the key is set back to 0.
  DisableKey(receivingSharingRewardKey);
  WriteLog("free coin for this sharing: " + std::to_string(shareRewardCoin));
  return true;
}

}  // namespace brawlnova
