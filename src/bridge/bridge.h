#pragma once
#include <functional>
#include <string>

#include "platform/engine/node.h"

namespace brawlnova {

class Game;

// Asks the advert manager for an interstitial (logged when there is no manager).
void ShowInterstitialAdvert();

// The bridge's state for one run, kept on a node of the persistent scene root.
class BridgeRuntime : public Component {
 public:
  int graphicsQualityLevel = kDefaultQualityLevel;
  static constexpr int kDefaultQualityLevel = 3;
};

// The running game's bridge state (created by StartBridge).
BridgeRuntime& Bridge();

// The game's start on a booted hub: the combo shop's experience, the computer
// difficulty restored, the graphics quality, the advert seam and the game's
// fight events and routing hooks.
void StartBridge(Game& game);

}  // namespace brawlnova
