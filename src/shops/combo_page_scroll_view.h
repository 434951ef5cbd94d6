#pragma once
#include <functional>
#include <vector>

#include "progression/combo_shop_manager.h"
#include "shops/page_scroll_view.h"

namespace brawlnova {

class CharacterSelectionManager;

// A combo slot's tab.
class ComboPageScrollViewPage : public PageScrollViewItemBase {
 public:
  Text* comboNameText = nullptr;
};

// One combo on sale: its name, the unlock buttons with their prices.
class ComboPageScrollViewItem : public PageScrollViewItemBase {
 public:
  Button* rowButton = nullptr;  // where a tap on the row lands; the row itself when unset
  Text* comboNameText = nullptr;
  Button* selectButton = nullptr;
  Button* expUnlockButton = nullptr;
  Button* coinUnlockButton = nullptr;
  Text* expPriceText = nullptr;
  Text* coinPriceText = nullptr;
};

// The combo list of the special-move shop: one tab per combo slot. A tap on a row
// previews the combo on the fighter and, when it is unlocked, chooses it for the
// fighter's slot; locked combos are unlocked with experience or coins.
// The rows point at the global catalogue, so an unlock shows in the row data at once.
class ComboPageScrollView : public PageScrollView<int, std::vector<Combo*>> {
 public:
  CharacterSelectionManager* characterSelectionManager = nullptr;
  std::vector<std::function<void()>> successedUnlockCallback;
  std::function<void()> failedUnlockByExpCallback;
  std::function<void()> failedUnlockByCoinCallback;
  ComboShopManager* comboShopManager = nullptr;

  void PreviewComboButtonCallback(int index);
  void ExpUnlockComboButtonCallback(int index);
  void CoinUnlockComboButtonCallback(int index);
  void SelectComboButtonCallback(int index);
  // Hides the unlock buttons of the selected row.
  void UpdateUnlockButtons();

 protected:
  void OnCreate() override;
  void PopulateData() override;
  void UpdateSelectedItem() override;

 private:
  // The success actions as one, run in order.
  std::function<void()> SucceededActions();
};

void RegisterComboPageScrollView(TemplateRegistry& registry);

}  // namespace brawlnova
