/*
 * Shows the combo catalogue as two tabs, one per combo slot, and turns taps into previews, choices
 * and unlocks. OnCreate collects pointers to the catalogue's combos, and PopulateData makes a row
 * for them and wires its buttons. A tap on a row plays the preview and goes on to
 * SelectComboButtonCallback only if the combo is unlocked. The unlock buttons select their row
 * first and then hand the purchase to the shop manager, together with the actions for success and
 * failure.
 */
#include "shops/combo_page_scroll_view.h"

#include <string>

#include "progression/character_info.h"
#include "framework/fight_hub.h"
#include "bridge/global_info.h"
#include "shops/character_selection_control.h"
#include "shops/shop_component_types.h"
#include "shops/shop_view_support.h"

namespace brawlnova {

void ComboPageScrollView::OnCreate() {
  ComboShopManager& manager = FightHub::config().comboShopManager;
  for (int slot : {0, 1}) {
    std::vector<Combo*> rows;
    // The address of the catalogue entry is kept, so the catalogue must not move or drop its
    // combos while this view is in use.
    for (Combo& combo : slot == 0 ? manager.combos1 : manager.combos2) rows.push_back(&combo);
    pageData.push_back(slot);
    itemData.push_back(std::move(rows));
  }
  PopulateData();
  // Needs the rows that PopulateData has just made, because it colours the fighter's chosen combo
  // among them.
  UpdateSelectedItem();
  comboShopManager = &manager;
  successedUnlockCallback.push_back([this] { UpdateUnlockButtons(); });
}

void ComboPageScrollView::PopulateData() {
  for (int p = 0; p < static_cast<int>(pageData.size()); ++p) {
    Node* container = BuildPage<ComboPageScrollViewPage>(p, [p](ComboPageScrollViewPage& tab) {
      // Pages count from 0 and the labels from 1: page 0 reads "COMBO 1".
      SetLabel(tab.comboNameText, "COMBO " + std::to_string(p + 1));
    });
    std::vector<Node*> rows;
    const std::vector<Combo*>& combos = itemData[static_cast<size_t>(p)];
    for (int n = 0; n < static_cast<int>(combos.size()); ++n) {
      ComboPageScrollViewItem* row = BuildRow<ComboPageScrollViewItem>(container, n);
      if (!row) continue;
      const Combo& combo = *combos[static_cast<size_t>(n)];
      SetLabel(row->comboNameText, combo.move.moveName);
      if (Button* tap = row->rowButton ? row->rowButton : row->node().GetComponent<Button>()) {
        tap->AddListener([this, row] { PreviewComboButtonCallback(row->index); });
      }
      // Hidden for locked and unlocked rows alike, since a choice is made by tapping the row.
      ShowButton(row->selectButton, false);
      // Only a combo that is locked at this moment gets unlock listeners and prices. After a later
      // unlock the row is not built again; UpdateUnlockButtons hides its buttons.
      if (combo.isUnlocked) {
        ShowButton(row->expUnlockButton, false);
        ShowButton(row->coinUnlockButton, false);
      } else {
        ShowButton(row->expUnlockButton, true);
        if (row->expUnlockButton) row->expUnlockButton->AddListener([this, row] { ExpUnlockComboButtonCallback(row->index); });
        ShowButton(row->coinUnlockButton, true);
        if (row->coinUnlockButton) {
          row->coinUnlockButton->AddListener([this, row] { CoinUnlockComboButtonCallback(row->index); });
        }
        SetLabel(row->expPriceText, std::to_string(combo.experiencePrice));
        SetLabel(row->coinPriceText, std::to_string(combo.coinPrice));
      }
      rows.push_back(&row->node());
    }
    itemObjectList.push_back(std::move(rows));
  }
  SelectPage(0);
}

// The index must be a row position on the selected page, because the combo is taken from that
// page's list.
void ComboPageScrollView::PreviewComboButtonCallback(int index) {
  const Combo& combo = *GetItemSelectedPage()[static_cast<size_t>(index)];
  if (characterSelectionManager && characterSelectionManager->characterSelectionControl) {
    characterSelectionManager->characterSelectionControl->PlayComboPreview(combo.move.animationClip);
  }
  // A locked combo is only previewed.
  if (combo.isUnlocked) SelectComboButtonCallback(index);
}

void ComboPageScrollView::SelectComboButtonCallback(int index) {
  SelectItem(index);
  if (characterSelectionManager) {
    // The page decides which of the fighter's slots is set: page 0 the first combo, the other page
    // the second.
    if (GetSelectedPageIndex() == 0) {
      characterSelectionManager->SetFirstComboOfCurrentSelectedCharacter(index);
    } else {
      characterSelectionManager->SetSecondComboOfCurrentSelectedCharacter(index);
    }
  }
  // Comes after the choice is passed on, since the highlight is drawn from the combo index the
  // fighter reports.
  UpdateSelectedItem();
}

// The returned function reads the list when it runs, not when it is made, so actions added in
// between are run too. It holds a pointer to this view, which must still exist by then. Empty
// actions are skipped, and one added during the run waits for the next unlock.
std::function<void()> ComboPageScrollView::SucceededActions() {
  return [this] {
    // Copied: an action may add to the list.
    const std::vector<std::function<void()>> actions = successedUnlockCallback;
    for (const auto& action : actions) {
      if (action) action();
    }
  };
}

void ComboPageScrollView::ExpUnlockComboButtonCallback(int index) {
  // UpdateUnlockButtons finds its row through the selection, so the bought row has to be selected
  // before the success actions can run.
  SelectItem(index);
  comboShopManager->UnlockComboByExp(GetSelectedPageIndex(), index, SucceededActions(), failedUnlockByExpCallback);
}

void ComboPageScrollView::CoinUnlockComboButtonCallback(int index) {
  SelectItem(index);
  // The page index tells the manager which catalogue list the row index belongs to: page 1 with
  // index 3 means the fourth entry of combos2.
  comboShopManager->UnlockComboByCoin(GetSelectedPageIndex(), index, SucceededActions(), failedUnlockByCoinCallback);
}

void ComboPageScrollView::UpdateUnlockButtons() {
  auto* row = GetSelectedItemObjectOfSelectedPage()->GetComponent<ComboPageScrollViewItem>();
  if (!row) return;
  ShowButton(row->selectButton, false);
  ShowButton(row->expUnlockButton, false);
  ShowButton(row->coinUnlockButton, false);
}

void ComboPageScrollView::UpdateSelectedItem() {
  // The base goes first so that the colours set below are laid over its result; without a fighter
  // its result stands alone.
  PageScrollView::UpdateSelectedItem();
  const CharacterInfo* fighter = characterSelectionManager ? characterSelectionManager->GetCurrentCharacterInfo() : nullptr;
  if (!fighter) return;
  const int chosen = GetSelectedPageIndex() == 0 ? fighter->GetFirstComboIndex() : fighter->GetSecondComboIndex();
  const std::vector<Node*>& rows = GetItemObjectListOfSelectedPage();
  // The chosen combo's name takes the colour too: a row one line high shows no background.
  for (size_t n = 0; n < rows.size(); ++n) {
    auto* row = rows[n]->GetComponent<ComboPageScrollViewItem>();
    // With chosen at 2 the third name takes selectedItemColor and the others turn white, which
    // also wipes the mark of an earlier choice.
    if (row && row->comboNameText) row->comboNameText->color = static_cast<int>(n) == chosen ? selectedItemColor : Color{1, 1, 1, 1};
  }
  // A choice outside the rows, such as -1, has matched no name above, so the names are all white
  // and no background is coloured.
  if (chosen < 0 || chosen >= static_cast<int>(rows.size())) return;
  if (Image* image = rows[static_cast<size_t>(chosen)]->GetComponent<Image>()) image->color = selectedItemColor;
}

void RegisterComboPageScrollView(TemplateRegistry& registry) {
  AddRowComponentType<ComboPageScrollViewPage>(
      registry, "ComboPageScrollViewPage", {}, {{"comboNameText", &ComboPageScrollViewPage::comboNameText}});
  AddRowComponentType<ComboPageScrollViewItem>(
      registry, "ComboPageScrollViewItem",
      {{"rowButton", &ComboPageScrollViewItem::rowButton},
       {"selectButton", &ComboPageScrollViewItem::selectButton},
       {"expUnlockButton", &ComboPageScrollViewItem::expUnlockButton},
       {"coinUnlockButton", &ComboPageScrollViewItem::coinUnlockButton}},
      {{"comboNameText", &ComboPageScrollViewItem::comboNameText},
       {"expPriceText", &ComboPageScrollViewItem::expPriceText},
       {"coinPriceText", &ComboPageScrollViewItem::coinPriceText}});
  AddViewComponentType<ComboPageScrollView>(registry, "ComboPageScrollView");
}

}  // namespace brawlnova
