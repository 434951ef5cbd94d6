#pragma once
#include <string>
#include <vector>

namespace brawlnova {

// One piece of clothing of a fighter, with the material that dresses its model.
struct ClothItem {
  int ownerIndex = 0;
  std::string clothName;
  std::string clothDescription;
  int price = 0;
  bool isUnlocked = false;
  std::string material;
};

// A fighter's clothes by slot.
struct ClothCollection {
  std::vector<ClothItem> headItems;
  std::vector<ClothItem> bodyItems;
  std::vector<ClothItem> footItems;
};

// Key names for stored cloth unlocks and the first-run step; a cloth's unlocked
// state is its configured flag.
class ClothShopManager {
 public:
  const std::string FIRST_INIT_KEY = "FIRST_INIT_CLOTH_SHOP";
  const std::string LOCKED_KEY = "LOCKED";
  const std::string UNLOCKED_KEY = "UNLOCKED";
  const std::string CLOTH_BODY_KEY = "CLOTH_BODY_{0}_{1}";
  std::vector<ClothCollection> clothList;

  void Init();
  void InitDataFirstTime();
  void LoadData() {}
  void Reset() {}

  // CLOTH_BODY_KEY with the fighter index as {0} and the body item index as {1}.
  std::string BodyKey(int characterIndex, int itemIndex) const;
};

}  // namespace brawlnova
