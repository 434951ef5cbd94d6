#pragma once
#include <functional>

#include "platform/owned_event.h"

namespace brawlnova {

// The game's advert manager as the hub, the screens and the layout adapters reach
// it; the manager registers itself as the live one.
class AdvertService {
 public:
  virtual ~AdvertService() = default;
  // The live manager, or null before one starts (or after it is gone).
  static AdvertService* Live() { return live_; }

  virtual void ShowRewarded(std::function<void()> OnAdComplete, std::function<void()> OnAdIncomplete) = 0;
  virtual void ShowInterstitial() = 0;
  virtual void ShowInterstitialWithCallback(std::function<void()> OnCallback) = 0;
  virtual bool IsSplashInterstitialReady() const = 0;
  // A banner has loaded and is showing.
  virtual bool BannerShowing() const = 0;

  // Run on the main loop each time a banner has loaded and been shown.
  static inline OwnedActions onBannerShowed;

 protected:
  static void SetLive(AdvertService* service) { live_ = service; }

 private:
  static inline AdvertService* live_ = nullptr;
};

}  // namespace brawlnova
