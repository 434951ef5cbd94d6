/*
 * Sells the special combos of two lists, numbered 0 and 1, and keeps their unlock state both in
 * the preferences store and in the entries' flags. Init has to run after the lists are filled,
 * because it loops over their entries to write the starting state or to copy the stored one into
 * the flags. A purchase looks up the price, takes it from the experience pool or the coins, then
 * records the unlock and reports through one of two optional callbacks.
 */
#include "progression/combo_shop_manager.h"

#include "framework/services.h"
#include "progression/progression_data.h"
#include "progression/player_experience.h"

namespace brawlnova {

std::vector<Combo>* ComboShopManager::List(int whichCombo) {
  return whichCombo == 0 ? &combos1 : whichCombo == 1 ? &combos2 : nullptr;
}

const Combo* ComboShopManager::Entry(int whichCombo, int index) const {
  const std::vector<Combo>* list = whichCombo == 0 ? &combos1 : whichCombo == 1 ? &combos2 : nullptr;
  if (!list || index < 0 || index >= static_cast<int>(list->size())) return nullptr;
  return &(*list)[index];
}

// State 0 stands for a store without a starting state and 1 for one that has it; another value
// changes nothing.
void ComboShopManager::Init() {
  const int state = Prefs().GetInt(FIRST_INIT_KEY);
  if (state == 0) {
    WriteLog("First init combo shop");
    Reset();
    Prefs().SetInt(FIRST_INIT_KEY, 1);
  } else if (state == 1) {
    LoadList(0);
    LoadList(1);
  }
}

void ComboShopManager::LoadList(int whichCombo) {
  // The pointer is dereferenced unchecked, so whichCombo must be 0 or 1 here.
  std::vector<Combo>& list = *List(whichCombo);
  for (int i = 0; i < static_cast<int>(list.size()); ++i) {
    const std::string key = GetComboKey(whichCombo, i);
    const std::string value = Prefs().GetString(key);
    // A combo without a stored value, such as one appended to the list after the first run, starts
    // locked and gets its key written. An unrecognised text matches neither branch and leaves the
    // flag as it was.
    if (value.empty() || value == LOCKED_KEY) {
      Prefs().SetString(key, LOCKED_KEY);
      list[i].isUnlocked = false;
    } else if (value == UNLOCKED_KEY) {
      Prefs().SetString(key, UNLOCKED_KEY);
      list[i].isUnlocked = true;
    }
  }
}

void ComboShopManager::Reset() {
  for (int which : {0, 1}) {
    std::vector<Combo>& list = *List(which);
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
      // Position 0 of each list starts unlocked, so three combos become true, false, false.
      list[i].isUnlocked = i == 0;
      Prefs().SetString(GetComboKey(which, i), i == 0 ? UNLOCKED_KEY : LOCKED_KEY);
    }
  }
}

std::string ComboShopManager::GetComboKey(int whichCombo, int comboIndex) const {
  if (whichCombo == 0) return COMBO_1_KEY + std::to_string(comboIndex);
  if (whichCombo == 1) return COMBO_2_KEY + std::to_string(comboIndex);
  return "";
}

// Asks the store rather than the entry's flag, so the answer does not depend on Init having run.
bool ComboShopManager::isComboUnlocked(int whichCombo, int index) const {
  return Prefs().GetString(GetComboKey(whichCombo, index)) == UNLOCKED_KEY;
}

int ComboShopManager::GetUnlockExpPrice(int whichCombo, int comboIndex) const {
  const Combo* combo = Entry(whichCombo, comboIndex);
  return combo ? combo->experiencePrice : 0;
}

int ComboShopManager::GetUnlockCoinPrice(int whichCombo, int comboIndex) const {
  const Combo* combo = Entry(whichCombo, comboIndex);
  return combo ? combo->coinPrice : 0;
}

void ComboShopManager::UnlockCombo(int whichCombo, int index) {
  const std::string key = GetComboKey(whichCombo, index);
  WriteLog("unlock combo: " + key);
  if (std::vector<Combo>* list = List(whichCombo); list && index >= 0 && index < static_cast<int>(list->size())) {
    (*list)[index].isUnlocked = true;
  }
  if (!key.empty()) Prefs().SetString(key, UNLOCKED_KEY);
}

void ComboShopManager::UnlockComboByExp(int whichCombo, int index, const std::function<void()>& successedCallback,
                                        const std::function<void()>& failedCallback) {
  const int price = GetUnlockExpPrice(whichCombo, index);
  PlayerExperience& pool = Experience();
  // DecreaseExp does not compare the balance with the price, so the test must come first. An equal
  // balance is enough: 50 against 50 leaves 0.
  if (pool.GetExp() >= price) {
    pool.DecreaseExp(price);
    UnlockCombo(whichCombo, index);
    if (successedCallback) successedCallback();
  } else if (failedCallback) {
    failedCallback();
  }
}

void ComboShopManager::UnlockComboByCoin(int whichCombo, int index, const std::function<void()>& successedCallback,
                                         const std::function<void()>& failedCallback) {
  const int price = GetUnlockCoinPrice(whichCombo, index);
  if (Coins().TryPay(price)) {
    UnlockCombo(whichCombo, index);
    if (successedCallback) successedCallback();
  } else if (failedCallback) {
    failedCallback();
  }
}

}  // namespace brawlnova
