/*
 * Lists the selected fighter's clothes under three group tabs and puts a tapped cloth's material
 * on the previewed model. OnCreate fixes the tab keys, PopulateData builds the tabs, and
 * RebuildRows fills them from the fighter's own collection through Group. A tap goes from the
 * row's button through Equip to the callback of its group, which looks the cloth up again by
 * index. After a change of fighter RebuildRows has to be called before RefreshData, which does not
 * call it itself.
 */
#include "shops/cloth_shop_page_scroll_view.h"


#include "progression/character_info.h"
#include "framework/fight_hub.h"
#include "bridge/global_info.h"
#include "shops/character_selection_control.h"
#include "shops/shop_component_types.h"
#include "shops/shop_view_support.h"
#include "framework/languages/language_options.h"

namespace brawlnova {

namespace {

// The tab's words in the player's language; the key itself when it has none.
std::string GroupName(const std::string& key) {
  const LanguageOptions* language = FightHub::config().selectedLanguage;
  // "HEAD" is looked up as "clothHead". An unknown key leaves textName empty and skips the lookup,
  // so it comes back unchanged, as does a key whose text is missing or empty.
  const char* textName = key == "HEAD" ? "clothHead" : key == "BODY" ? "clothBody" : key == "FOOT" ? "clothFoot" : "";
  const std::string* text = language && *textName ? language->FindText(textName) : nullptr;
  return text && !text->empty() ? *text : key;
}

}  // namespace

void ClothShopPageScrollView::OnCreate() {
  GlobalInfo& config = FightHub::config();
  clothShopManager = &config.clothShopManager;
  characters.clear();
  for (auto& fighter : config.characters) characters.push_back(fighter.get());
  if (characterSelectionManager) characterSelectionControl = characterSelectionManager->characterSelectionControl;
  // Both lists grow together so that one index names a tab in each. The itemData entries stay
  // empty here, since the rows are read through Group instead.
  for (const char* key : {"HEAD", "BODY", "FOOT"}) {
    pageData.emplace_back(key);
    itemData.emplace_back();
  }
  PopulateData();
}

// Points into the fighter's collection rather than at a copy. Null means no fighter or an unknown
// key, while a group without clothes gives an empty list, so callers check the pointer first and
// the size after.
const std::vector<ClothItem>* ClothShopPageScrollView::Group(const std::string& key) const {
  const CharacterInfo* fighter = characterSelectionManager ? characterSelectionManager->GetCurrentCharacterInfo() : nullptr;
  if (!fighter) return nullptr;
  const ClothCollection& clothes = fighter->clothCollection;
  if (key == "HEAD") return &clothes.headItems;
  if (key == "BODY") return &clothes.bodyItems;
  if (key == "FOOT") return &clothes.footItems;
  return nullptr;
}

void ClothShopPageScrollView::PopulateData() {
  for (int p = 0; p < static_cast<int>(pageData.size()); ++p) {
    const std::string key = pageData[static_cast<size_t>(p)];
    BuildPage<ClothShopPageScrollViewPage>(
        p, [&key](ClothShopPageScrollViewPage& tab) { SetLabel(tab.clothGroupText, GroupName(key)); });
  }
  RebuildRows();
  itemObjectList.assign(1, {});
  SelectPage(0);
}

void ClothShopPageScrollView::RebuildRows() {
  for (Node* row : rows_) {
    row->SetActive(false);  // out of the layout at once; gone at the end of the frame
    row->Destroy();
  }
  // These nodes are on their way out, so their pointers must not be met again by the next rebuild.
  rows_.clear();
  for (size_t p = 0; p < pageData.size() && p < itemParentObjectList.size(); ++p) {
    const std::string key = pageData[p];
    const std::vector<ClothItem>* group = Group(key);
    if (!group) continue;
    for (int n = 0; n < static_cast<int>(group->size()); ++n) {
      ClothShopPageScrollViewItem* row = BuildRow<ClothShopPageScrollViewItem>(itemParentObjectList[p], n);
      if (!row) continue;
      const ClothItem& cloth = (*group)[static_cast<size_t>(n)];
      SetLabel(row->clothNameText, SelectedItemName(cloth.clothName));
      SetLabel(row->clothPriceText, std::to_string(cloth.price));
      // The key is captured by value because the loop's string is gone by the time of a tap; the
      // index is read from the row only then.
      if (row->equipButton) row->equipButton->AddListener([this, key, row] { Equip(key, row->index); });
      rows_.push_back(&row->node());
    }
  }
}

void ClothShopPageScrollView::RefreshData() {
  UpdatePage();
  UpdateItems();
}

void ClothShopPageScrollView::Equip(const std::string& key, int itemIndex) {
  if (key == "HEAD") UpdateHeadItemButtonCallback(itemIndex);
  if (key == "BODY") UpdateBodyItemButtonCallback(itemIndex);
  if (key == "FOOT") UpdateFootItemButtonCallback(itemIndex);
}

void ClothShopPageScrollView::UpdateHeadItemButtonCallback(int itemIndex) {
  const std::vector<ClothItem>* group = Group("HEAD");
  // A position past the fighter's group names no cloth: nothing to put on.
  if (!group || itemIndex < 0 || itemIndex >= static_cast<int>(group->size()) || !characterSelectionControl) return;
  characterSelectionControl->ChangeHeadMaterial((*group)[static_cast<size_t>(itemIndex)].material);
}

void ClothShopPageScrollView::UpdateBodyItemButtonCallback(int itemIndex) {
  const std::vector<ClothItem>* group = Group("BODY");
  // With two body clothes the indexes 0 and 1 pass, and 2 or -1 leaves the model as it is.
  if (!group || itemIndex < 0 || itemIndex >= static_cast<int>(group->size()) || !characterSelectionControl) return;
  characterSelectionControl->ChangeBodyMaterial((*group)[static_cast<size_t>(itemIndex)].material);
}

void ClothShopPageScrollView::UpdateFootItemButtonCallback(int itemIndex) {
  const std::vector<ClothItem>* group = Group("FOOT");
  if (!group || itemIndex < 0 || itemIndex >= static_cast<int>(group->size()) || !characterSelectionControl) return;
  characterSelectionControl->ChangeFootMaterial((*group)[static_cast<size_t>(itemIndex)].material);
}

void RegisterClothShopPageScrollView(TemplateRegistry& registry) {
  AddRowComponentType<ClothShopPageScrollViewPage>(
      registry, "ClothShopPageScrollViewPage", {}, {{"clothGroupText", &ClothShopPageScrollViewPage::clothGroupText}});
  AddRowComponentType<ClothShopPageScrollViewItem>(
      registry, "ClothShopPageScrollViewItem",
      {{"equipButton", &ClothShopPageScrollViewItem::equipButton},
       {"infoButton", &ClothShopPageScrollViewItem::infoButton},
       {"unlockButton", &ClothShopPageScrollViewItem::unlockButton}},
      {{"clothNameText", &ClothShopPageScrollViewItem::clothNameText},
       {"clothPriceText", &ClothShopPageScrollViewItem::clothPriceText}});
  AddViewComponentType<ClothShopPageScrollView>(registry, "ClothShopPageScrollView");
}

}  // namespace brawlnova
