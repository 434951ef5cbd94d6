/*
 * Keeps one advert manager alive and turns the network's events into work for the main loop. Start
 * initializes the network and requests an interstitial, the rewarded video and, where the screen
 * allows, a banner. Event handlers leave their results in atomic flags and a locked list of log
 * lines; Update and the waiting routines pick these up frame by frame. Callers' callbacks
 * therefore run from routines, except where no rewarded video can be had and the answer is
 * immediate. The flags are shared by all requests of a kind, so each is reset before the show or
 * load it describes.
 */
#include "services/macro_ads_manager.h"

#include "framework/game.h"
#include "framework/services.h"
#include "services/gdpr.h"
#include "platform/engine/engine.h"

namespace brawlnova {

int PluginTest::getDisplayRealHeightPixels() {
  // With no current game the answer is 0, which doesn't match a real screen height, so Start then
  // makes no banner.
  if (!Game::HasCurrent()) return 0;
  Game& game = Game::Current();
  return game.display.RealHeightPixels(game.engine.screenHeight);
}

// The first manager to wake stays. A later one destroys its node, and the Instance checks in
// Start, Update and OnDestroy keep it from touching the first one's state.
void MacroAdsManager::Awake() {
  if (Instance && Instance != this) {
    node().Destroy();
    SetEnabled(false);
    return;
  }
  Instance = this;
  SetLive(this);
  // A scene load releases a rewarded request that never finished.
  if (Engine* e = engine()) {
    // Looks the manager up through Instance instead of capturing this, because the engine's list
    // can outlive the component. Were loadingRewarded left set, ShowRewarded would ignore every
    // later request.
    e->sceneLoaded.push_back([](const std::string&) {
      if (Instance) Instance->loadingRewarded = false;
    });
  }
}

void MacroAdsManager::OnDestroy() {
  if (Instance != this) return;
  // The handlers capture this, so they must be gone before the manager is.
  if (interstitial) interstitial->ClearHandlers();
  if (rewarded) rewarded->ClearHandlers();
  if (banner) banner->ClearHandlers();
  Instance = nullptr;
  SetLive(nullptr);
}

void MacroAdsManager::Start() {
  if (!network || Instance != this) return;
  network->Initialize(units.applicationId);
  RequestInterstitial();

  TakeRewarded();

  Engine* e = engine();
  const int screenHeight = e ? static_cast<int>(std::lround(e->screenHeight)) : 0;
  // A banner is made only when the rounded screen height equals the display's real height: 1920
  // against 1920 gets one, 1800 against 1920 doesn't.
  if (screenHeight == PluginTest::getDisplayRealHeightPixels()) {
    banner = network->CreateBanner(units.bannerUnit);
    banner->On(AdEventKind::Closed, [this](const std::string&) { RequestBannerAd(); });
    banner->On(AdEventKind::FailedToLoad,
               [this](const std::string& message) { LogLater("banner failed to load: " + message); });
    banner->On(AdEventKind::Loaded, [this](const std::string&) { bannerToShow_ = true; });
    RequestBannerAd();
  } else if (e) {
    e->WriteLog("the screen is shorter than the display: no banner");
  }
  ShowInterstitialOnStart();
  // Set last, because WaitAndShowInterstitial and IsSplashInterstitialReady take it to mean that
  // the requests above have been made.
  initialized = true;
}

// Takes the network's own rewarded object, which isn't owned here. Later calls return at once, so
// the handlers are subscribed a single time.
void MacroAdsManager::TakeRewarded() {
  if (rewarded || !network) return;
  rewarded = &network->Rewarded();
  SubscribeRewarded();
  rewarded->Load(units.rewardedUnit);
}

// Closed and FailedToLoad both set RewardedHidden, which ends the wait in FinishRewarded;
// RewardedCompleted alone decides which callback runs.
void MacroAdsManager::SubscribeRewarded() {
  rewarded->On(AdEventKind::Closed, [this](const std::string&) {
    RewardedHidden = true;
    rewarded->Load(units.rewardedUnit);
  });
  rewarded->On(AdEventKind::Rewarded, [this](const std::string&) { RewardedCompleted = true; });
  rewarded->On(AdEventKind::Loaded, [this](const std::string&) { LogLater("rewarded video loaded"); });
  rewarded->On(AdEventKind::FailedToLoad, [this](const std::string& message) {
    LogLater("rewarded video failed to load: " + message);
    RewardedHidden = true;
    RewardedCompleted = false;
  });
  rewarded->On(AdEventKind::Started, {});
}

void MacroAdsManager::Update() {
  if (!network || Instance != this) return;
  // The network's clock is the overlay's to advance, once a frame.
  if (interstitialToRequest_.exchange(false)) RequestInterstitial();
  if (bannerToShow_.exchange(false) && banner) {
    // The banner shows itself once loaded; the adapters make room for it.
    banner->Show();
    bannerShowed = true;
    if (!onBannerShowed.empty()) onBannerShowed.Run();
  }
  std::vector<std::string> lines;
  {
    // The lock covers only the swap; writing the lines outside it keeps the network's thread from
    // waiting on the log.
    std::lock_guard lock(logMutex_);
    lines.swap(logLines_);
  }
  if (Engine* e = engine()) {
    for (const std::string& line : lines) e->WriteLog(line);
  }
}

void MacroAdsManager::LogLater(std::string line) {
  std::lock_guard lock(logMutex_);
  logLines_.push_back(std::move(line));
}

void MacroAdsManager::RequestInterstitial() {
  if (!network) return;
  // One interstitial at a time: a loaded or loading one is kept. Otherwise the old object loses
  // its handlers before it is destroyed, so it can't change the flags of its successor.
  if (interstitial && (interstitial->IsLoaded() || requestingInterstitial)) {
    if (Engine* e = engine()) e->WriteLog("interstitial already loaded or loading");
    return;
  }
  if (interstitial) {
    interstitial->ClearHandlers();
    interstitial->Destroy();
  }
  interstitial = network->CreateInterstitial(units.interstitialUnit);
  interstitial->On(AdEventKind::Loaded, [this](const std::string&) {
    _interstitialLoaded = true;
    requestingInterstitial = false;
  });
  interstitial->On(AdEventKind::FailedToLoad, [this](const std::string& message) {
    LogLater("interstitial failed to load: " + message);
    // A failed load also counts as an answer, so a caller waiting for the callback isn't held up
    // by it.
    InterstitialCallbackReceived = true;
    requestingInterstitial = false;
  });
  interstitial->On(AdEventKind::Opening, [this](const std::string&) { LogLater("interstitial opening"); });
  interstitial->On(AdEventKind::Closed, [this](const std::string&) {
    InterstitialCallbackReceived = true;
    interstitialToRequest_ = true;  // a new object, made on the main loop
  });
  interstitial->On(AdEventKind::LeavingApplication, {});
  // Both flags are set before Load, because its result may come at once on another thread and
  // would be overwritten afterwards.
  _interstitialLoaded = false;
  requestingInterstitial = true;
  interstitial->Load();
}

void MacroAdsManager::RequestBannerAd() {
  if (banner) banner->Load();
}

void MacroAdsManager::ShowInterstitial() {
  Engine* e = engine();
  if (_interstitialLoaded && interstitial) {
    if (e) e->WriteLog("interstitial shown");
    interstitial->Show();
  } else {
    if (e) e->WriteLog("interstitial not loaded yet");
    // This call only starts a load and shows nothing; the interstitial appears at a later call.
    RequestInterstitial();
  }
}

void MacroAdsManager::ShowInterstitialOnStart() {
  if (interstitialOnStart) StartRoutine(WaitForConsentThenShow());
}

// No advert is shown before the player has accepted the privacy terms.
Routine MacroAdsManager::WaitForConsentThenShow() {
  while (Prefs().GetInt(GDPR::kConsentKey) == 0) co_await NextFrame{};
  co_await WaitAndShowInterstitial();
}

Routine MacroAdsManager::WaitAndShowInterstitial() {
  while (!initialized) co_await NextFrame{};
  while (!_interstitialLoaded) co_await NextFrame{};
  ShowInterstitial();
  interstitialOnStart = false;
}

void MacroAdsManager::ShowInterstitialWithCallback(std::function<void()> OnCallback) {
  // Reset before the routines start; a value left by an earlier advert would run the callback
  // immediately.
  InterstitialCallbackReceived = false;
  StartRoutine(WaitAndShowInterstitial());
  StartRoutine(WaitForInterstitialCallback(std::move(OnCallback)));
}

Routine MacroAdsManager::WaitForInterstitialCallback(std::function<void()> OnCallback) {
  while (!InterstitialCallbackReceived) co_await NextFrame{};
  if (OnCallback) OnCallback();
}

void MacroAdsManager::ShowRewarded(std::function<void()> OnAdComplete, std::function<void()> OnAdIncomplete) {
  // While a video is in progress, a second request is dropped and neither of its callbacks runs.
  if (loadingRewarded) return;
  TakeRewarded();  // a request before the first frame
  if (!rewarded) {
    if (OnAdIncomplete) OnAdIncomplete();
    return;
  }
  loadingRewarded = true;
  if (!rewarded->IsLoaded()) rewarded->Load(units.rewardedUnit);
  // Cleared before Show, so that the end or reward of an earlier video isn't taken for this one's.
  RewardedHidden = false;
  RewardedCompleted = false;
  rewarded->Show();
  StartRoutine(FinishRewarded(std::move(OnAdComplete), std::move(OnAdIncomplete)));
}

Routine MacroAdsManager::FinishRewarded(std::function<void()> OnAdComplete, std::function<void()> OnAdIncomplete) {
  while (!RewardedHidden) {
    // A video that was still loading when asked for is shown once it has loaded.
    if (rewarded->IsLoaded() && !network->Screen().showing) rewarded->Show();
    co_await NextFrame{};
  }
  // The result is read three frame ends after the video closed, so a reward event arriving shortly
  // after the close still counts.
  for (int i = 0; i < 3; ++i) co_await EndOfFrame{};
  if (RewardedCompleted) {
    if (OnAdComplete) OnAdComplete();
  } else if (OnAdIncomplete) {
    OnAdIncomplete();
  }
  rewarded->Load(units.rewardedUnit);
  // Cleared after the callback, so a ShowRewarded made inside one is dropped unless a scene load
  // has already cleared the flag.
  loadingRewarded = false;
}

void MacroAdsManager::ShowBannerWithCallback(const std::function<void()>& OnCallback) {
  // The banner's dimensions are an empty rectangle, so the callback never runs.
  if (GetBannerDimensions().height != 0 && OnCallback) OnCallback();
}

void MacroAdsManager::OnApplicationPause(bool paused) {
  // Acts only on the return from a pause, and only if Start made a banner.
  if (paused || !banner) return;
  banner->Show();
  if (Engine* e = engine()) e->WriteLog("banner shown again, height " + std::to_string(banner->HeightInPixels()) + " px");
}

}  // namespace brawlnova
