/*
 * On a run where the first-run key still reads 0, walks the fighters' body items and logs the
 * preference key built for each from fighter and item position.
 */
#include "progression/cloth_shop_manager.h"

#include "framework/fight_hub.h"
#include "framework/framework_config.h"
#include "progression/progression_data.h"
#include "framework/services.h"

namespace brawlnova {

void ClothShopManager::Init() {
  if (Prefs().GetInt(FIRST_INIT_KEY) == 0) InitDataFirstTime();
}

void ClothShopManager::InitDataFirstTime() {
  const auto& characters = Progression().characters;
  for (int i = 0; i < static_cast<int>(characters.size()); ++i) {
    // An empty slot is passed over but still counted, so i stays the fighter's position.
    if (!characters[i]) continue;
    for (int j = 0; j < static_cast<int>(characters[i]->clothCollection.bodyItems.size()); ++j) {
      WriteLog(BodyKey(i, j));
    }
  }
}

std::string ClothShopManager::BodyKey(int characterIndex, int itemIndex) const {
  std::string key = CLOTH_BODY_KEY;
  // The template must hold both placeholders, because replace throws on npos; fighter 2 with item
  // 5 gives CLOTH_BODY_2_5.
  key.replace(key.find("{0}"), 3, std::to_string(characterIndex));
  key.replace(key.find("{1}"), 3, std::to_string(itemIndex));
  return key;
}

}  // namespace brawlnova
