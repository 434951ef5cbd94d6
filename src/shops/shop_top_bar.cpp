#include "shops/shop_top_bar.h"

#include <nlohmann/json.hpp>
#include <string>

#include "framework/fight_hub.h"
#include "bridge/global_info.h"
#include "framework/services.h"
#include "platform/ui/templates.h"

namespace brawlnova {

void ShopTopBar::RefreshNumber() {
  if (expText) expText->text = std::to_string(FightHub::config().playerExperience.GetExp());
  if (coinText) coinText->text = std::to_string(Coins().GetCoins());
}

void RegisterShopTopBar(TemplateRegistry& registry) {
  registry.AddComponentType({
      "ShopTopBar", "",
      [](const ConfigNode& p, const TemplateCheck& check) {
        check.RequireNode(p["expText"]);
        check.RequireNode(p["coinText"]);
      },
      [](Node& n, const nlohmann::json& p, TemplateBuild& build) {
        auto* bar = n.AddComponent<ShopTopBar>();
        const std::string exp = p.value("expText", ""), coin = p.value("coinText", "");
        build.Later([bar, exp, coin, &build] {
          if (Node* e = build.FindNode(exp)) bar->expText = e->GetComponent<Text>();
          if (Node* c = build.FindNode(coin)) bar->coinText = c->GetComponent<Text>();
        });
      },
      {}, [](Node& n) -> Component* { return n.GetComponent<ShopTopBar>(); }});
}

}  // namespace brawlnova
