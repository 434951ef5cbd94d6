#pragma once
#include <functional>
#include <string>

#include "platform/engine/node.h"

namespace brawlnova {

class Game;

// Where the game asks for adverts. The ads manager, once it exists, installs its
// own `showInterstitial`; until then each request is counted and logged.
struct AdsSeam {
  int interstitialRequests = 0;
  std::function<void()> showInterstitial;
  void ShowInterstitial();
};

// The bridge's state for one run, kept on a node of the persistent scene root.
class BridgeRuntime : public Component {
 public:
  AdsSeam ads;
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
