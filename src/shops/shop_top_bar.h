#pragma once
#include "platform/engine/node.h"
#include "platform/ui/widgets.h"

namespace brawlnova {

// The counter strip of the screens that show the player's wealth: the experience
// pool and the coin balance, written every frame and on request.
class ShopTopBar : public Component {
 public:
  Text* expText = nullptr;
  Text* coinText = nullptr;

  void RefreshNumber();
  void Update() override { RefreshNumber(); }
};

class TemplateRegistry;
void RegisterShopTopBar(TemplateRegistry& registry);

}  // namespace brawlnova
