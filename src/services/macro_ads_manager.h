#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/ads/ad_network.h"
#include "platform/ads/advert_service.h"
#include "platform/engine/node.h"
#include "platform/ui/widgets.h"

namespace brawlnova {

// The four advert-network identifiers of the build.
struct AdUnits {
  std::string applicationId;
  std::string interstitialUnit;
  std::string rewardedUnit;
  std::string bannerUnit;
};

// The game's plug-in bridge: the display's real height in pixels. Outside the
// phone there is no plug-in, so it answers from the display facts of the run.
class PluginTest {
 public:
  static constexpr const char* pluginName = "com.brawlnova.plugin.MyPlugin";
  static int getDisplayRealHeightPixels();
};

// The game's one contact with the advert network: the bottom banner, the
// interstitials (one at start-up, others on request, optionally with a callback)
// and the rewarded videos. The network raises its events on its own thread; the
// handlers here only set flags and start loads, and everything else runs on the
// main loop: the routines poll the flags once per frame, and Update does what a
// handler asked of the main loop (a new interstitial object, showing the banner,
// the log lines).
class MacroAdsManager : public Component, public AdvertService {
 public:
  static inline MacroAdsManager* Instance = nullptr;

  // Set by whoever places the manager, before its first frame.
  AdNetwork* network = nullptr;
  AdUnits units;

  std::atomic<bool> bannerShowed{false};
  bool interstitialOnStart = true;
  std::atomic<bool> requestingInterstitial{false};
  std::shared_ptr<InterstitialAd> interstitial;
  RewardedVideoAd* rewarded = nullptr;
  std::shared_ptr<BannerView> banner;
  std::atomic<bool> _interstitialLoaded{false};
  std::atomic<bool> RewardedHidden{false};
  std::atomic<bool> RewardedCompleted{false};
  std::atomic<bool> InterstitialCallbackReceived{false};
  bool loadingRewarded = false;
  bool initialized = false;

  bool NoAds() const { return false; }

  void ShowRewarded(std::function<void()> OnAdComplete, std::function<void()> OnAdIncomplete) override;
  void ShowInterstitial() override;
  void ShowInterstitialWithCallback(std::function<void()> OnCallback) override;
  bool IsSplashInterstitialReady() const override { return initialized && _interstitialLoaded; }
  bool BannerShowing() const override { return bannerShowed; }
  bool IsInitialized() const { return initialized; }
  void RequestInterstitial();
  void RequestBannerAd();
  void ShowInterstitialOnStart();
  void ShowBanner() {}
  void HideBanner() {}
  Rect GetBannerDimensions() const { return Rect{0, 0, 0, 0}; }
  void ShowBannerWithCallback(const std::function<void()>& OnCallback);
  // The application came back from (false) or went into (true) a pause.
  void OnApplicationPause(bool paused);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  Routine WaitAndShowInterstitial();
  Routine WaitForConsentThenShow();
  Routine WaitForInterstitialCallback(std::function<void()> OnCallback);
  Routine FinishRewarded(std::function<void()> OnAdComplete, std::function<void()> OnAdIncomplete);
  void TakeRewarded();
  void SubscribeRewarded();
  // Log lines from the network's thread, written by the main loop.
  void LogLater(std::string line);

  std::atomic<bool> interstitialToRequest_{false};
  std::atomic<bool> bannerToShow_{false};
  std::mutex logMutex_;
  std::vector<std::string> logLines_;
};

}  // namespace brawlnova
