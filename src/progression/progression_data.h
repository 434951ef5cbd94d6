#pragma once
#include <memory>
#include <vector>

#include "progression/ads_and_sharing_config.h"
#include "progression/character_info.h"
#include "progression/cloth_shop_manager.h"
#include "progression/combo_shop_manager.h"
#include "progression/exp_and_coin_configs.h"
#include "progression/player_experience.h"
#include "progression/selection_options.h"

namespace brawlnova {

// The progression's share of the game's configuration: the fighters with their
// stats and unlocks, the economy, the experience and the shops' lists. GlobalInfo
// derives from it, so each field is reached there by its own name.
class ProgressionData {
 public:
  std::vector<std::unique_ptr<CharacterInfo>> characters;
  ExpAndCoinConfigs expAndCoinConfigs;
  PlayerExperience playerExperience;
  AdsAndSharingConfig adsAndSharingConfig;
  ComboShopManager comboShopManager;
  ClothShopManager clothShopManager;
  CharacterSelectionAnimationOptions characterSelectionAnimationOptions;
  MaxStatValue maxStatValue;  // what the selection's stat bars measure against

  virtual ~ProgressionData() = default;
};

// The running game's progression data and its player experience.
ProgressionData& Progression();
PlayerExperience& Experience();

}  // namespace brawlnova
