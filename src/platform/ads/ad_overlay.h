#pragma once
#include <functional>
#include <string>

#include "platform/ads/ad_network.h"
#include "platform/engine/node.h"
#include "platform/ui/widgets.h"

namespace brawlnova {

// Draws what the advert network shows, as UI nodes over every screen: a
// full-screen interstitial with its close control, a rewarded video with its
// countdown and close control, and the banner strip at the bottom. It also feeds
// the network's clock from the main loop, and while a full-screen advert is up it
// takes all input, so the screen beneath does not react.
class AdOverlay : public Component {
 public:
  static constexpr const char* kNodeName = "Adverts";
  static constexpr int kSortingOrder = 2000;  // above the screens and their fade

  // Builds the overlay under a node that survives scene changes.
  static AdOverlay* Create(Node& parent, AdNetwork& network);

  // The words the overlay shows, in the player's language; "%seconds%" in rewardIn
  // is the countdown. The game fills them in (they default to English).
  struct Texts {
    std::string rewardedVideo = "Rewarded video";
    std::string rewardIn = "Reward in %seconds% s";
    std::string rewardEarned = "Reward earned";
    std::string close = "Close ✕";
    std::string testAdvert = "Test advert";
    std::string banner = "Test advert · banner";
  };
  // Asked every frame, so a change of language shows at once; none keeps the defaults.
  std::function<Texts()> texts;

  AdNetwork* network = nullptr;
  Node* interstitial = nullptr;
  Node* rewarded = nullptr;
  Node* banner = nullptr;
  Text* countdown = nullptr;

  void Update() override;
  void OnDestroy() override;

 private:
  void Sync();
  void ShowTexts(const Texts& words);
};

}  // namespace brawlnova
