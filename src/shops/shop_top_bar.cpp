/*
 * Writes both counters straight from their stores at each call and keeps no copy, so a payment
 * shows at the next refresh.
 */
#include "shops/shop_top_bar.h"

#include <string>

#include "framework/fight_hub.h"
#include "bridge/global_info.h"
#include "framework/services.h"
#include "platform/ui/component_binder.h"

namespace brawlnova {

void ShopTopBar::RefreshNumber() {
  if (expText) expText->text = std::to_string(FightHub::config().playerExperience.GetExp());
  if (coinText) coinText->text = std::to_string(Coins().GetCoins());
}

// Both paths must be given; the null tests in RefreshNumber cover a bar whose labels are not set.
void RegisterShopTopBar(TemplateRegistry& registry) {
  ComponentBinder<ShopTopBar>(registry, "ShopTopBar")
      .NodeRef("expText", &ShopTopBar::expText, kRequired)
      .NodeRef("coinText", &ShopTopBar::coinText, kRequired);
}

}  // namespace brawlnova
