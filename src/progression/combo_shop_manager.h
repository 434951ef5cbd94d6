/*
 * Declares the combo shop, whose entries are addressed by a list number, 0 or 1, and a position.
 * The position also ends the stored key, so reordering a list hands saved unlocks to other combos.
 * The const key members rule out assignment, so an existing manager has to be filled in place.
 */
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "framework/move_info.h"

namespace brawlnova {

class PlayerExperience;

// One special combo on sale: its move and unlock prices.
struct Combo {
  MoveInfo move;
  int experiencePrice = 0;
  int coinPrice = 0;
  // Mirrors the stored state once Init has run; UnlockCombo updates both.
  bool isUnlocked = false;
  bool isSelected = false;
};

// The two combo lists and their unlock state, shared by all fighters.
class ComboShopManager {
 public:
  const std::string FIRST_INIT_KEY = "FIRST_INIT_COMBO_SHOP";
  const std::string COMBO_1_KEY = "COMBO_1_";
  const std::string COMBO_2_KEY = "COMBO_2_";
  const std::string LOCKED_KEY = "LOCKED";
  const std::string UNLOCKED_KEY = "UNLOCKED";
  std::vector<Combo> combos1;
  std::vector<Combo> combos2;
  PlayerExperience* playerExperience = nullptr;

  void Init();
  void Reset();
  std::string GetComboKey(int whichCombo, int comboIndex) const;
  bool isComboUnlocked(int whichCombo, int index) const;
  int GetUnlockExpPrice(int whichCombo, int comboIndex) const;
  int GetUnlockCoinPrice(int whichCombo, int comboIndex) const;
  void UnlockCombo(int whichCombo, int index);
  void UnlockComboByExp(int whichCombo, int index, const std::function<void()>& successedCallback,
                        const std::function<void()>& failedCallback);
  void UnlockComboByCoin(int whichCombo, int index, const std::function<void()>& successedCallback,
                         const std::function<void()>& failedCallback);

 private:
  std::vector<Combo>* List(int whichCombo);
  // Null for an unknown list or a position outside it, which the price getters turn into 0.
  const Combo* Entry(int whichCombo, int index) const;
  void LoadList(int whichCombo);
};

}  // namespace brawlnova
