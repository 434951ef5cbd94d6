#pragma once
#include <string>
#include <vector>

#include "progression/cloth_shop_manager.h"
#include "shops/page_scroll_view.h"

namespace brawlnova {

class CharacterInfo;
class CharacterSelectionControl;
class CharacterSelectionManager;

// A clothing group's tab.
class ClothShopPageScrollViewPage : public PageScrollViewItemBase {
 public:
  Text* clothGroupText = nullptr;
};

// One cloth: its name and price, and the button that puts it on the model.
class ClothShopPageScrollViewItem : public PageScrollViewItemBase {
 public:
  Text* clothNameText = nullptr;
  Text* clothPriceText = nullptr;
  Button* equipButton = nullptr;
  Button* infoButton = nullptr;
  Image* clothPicture = nullptr;
  Button* unlockButton = nullptr;
};

// The cloth list of the cloth shop: tabs HEAD, BODY and FOOT with the selected
// fighter's clothes. Equipping dresses the model on screen only: nothing is paid
// and nothing is stored. The rows are rebuilt whenever the shop's fighter
// changes, so a row and its equip button always name the same cloth.
class ClothShopPageScrollView : public PageScrollView<std::string, std::vector<ClothItem>> {
 public:
  CharacterSelectionManager* characterSelectionManager = nullptr;
  ClothShopManager* clothShopManager = nullptr;
  std::vector<CharacterInfo*> characters;
  CharacterSelectionControl* characterSelectionControl = nullptr;

  void RefreshData() override;
  void UpdateHeadItemButtonCallback(int itemIndex);
  void UpdateBodyItemButtonCallback(int itemIndex);
  void UpdateFootItemButtonCallback(int itemIndex);
  // Builds the rows again for the fighter the selection holds now.
  void RebuildRows();

 protected:
  void OnCreate() override;
  void PopulateData() override;

 private:
  // The selected fighter's clothes of a group ("HEAD", "BODY", "FOOT"); empty for
  // another key or when no fighter is selected.
  const std::vector<ClothItem>* Group(const std::string& key) const;
  void Equip(const std::string& key, int itemIndex);
  std::vector<Node*> rows_;  // every row, for a rebuild
};

void RegisterClothShopPageScrollView(TemplateRegistry& registry);

}  // namespace brawlnova
