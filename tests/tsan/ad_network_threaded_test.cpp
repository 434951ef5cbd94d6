/*
 * Runs the advert network in threaded mode against a main loop that ticks it, shows loaded adverts
 * and closes them. Handlers only set atomics and start the next load, which keeps the cycle going
 * without the main loop asking for loads. The second test destroys networks shortly after a load
 * was started.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/ads/ad_network.h"

namespace brawlnova {
namespace {

// The threaded network driven the way the advert manager drives it: handlers on
// the network's thread set atomics and start loads, the main loop polls and shows.
TEST(AdNetworkThreaded, EventsArriveOnTheNetworksThreadWhileTheMainLoopPolls) {
  AdNetworkSettings settings;
  // Below 1 so that some loads fail and the FailedToLoad handlers, which load again, are exercised
  // too.
  settings.fillRate = 0.7;
  settings.loadLatency = 0.05;
  settings.rewardedLength = 0.1;
  AdNetwork network(settings, AdNetwork::Mode::Threaded);
  network.Initialize("app");
  const std::thread::id mainThread = std::this_thread::get_id();

  std::atomic<bool> interstitialLoaded{false}, videoHidden{false}, videoRewarded{false};
  std::atomic<int> interstitialsClosed{0}, failures{0}, onMainThread{0};
  auto interstitial = network.CreateInterstitial("unit-i");
  // Counts events raised on the main thread; the count must still be 0 at the end.
  auto where = [&] {
    if (std::this_thread::get_id() == mainThread) ++onMainThread;
  };
  interstitial->On(AdEventKind::Loaded, [&](const std::string&) {
    where();
    interstitialLoaded = true;
  });
  interstitial->On(AdEventKind::FailedToLoad, [&](const std::string&) {
    where();
    ++failures;
    interstitial->Load();
  });
  interstitial->On(AdEventKind::Closed, [&](const std::string&) {
    where();
    ++interstitialsClosed;
    interstitial->Load();
  });
  RewardedVideoAd& video = network.Rewarded();
  video.On(AdEventKind::Rewarded, [&](const std::string&) { videoRewarded = true; });
  video.On(AdEventKind::Closed, [&](const std::string&) {
    where();
    videoHidden = true;
    video.Load("unit-r");
  });
  video.On(AdEventKind::FailedToLoad, [&](const std::string&) {
    ++failures;
    video.Load("unit-r");
  });
  interstitial->Load();
  video.Load("unit-r");

  int videosRewarded = 0;
  // Ends once both formats have completed 20 rounds, or after 4000 ticks of 1/60 s, about 67
  // seconds of ticked time.
  for (int frame = 0; frame < 4000 && (interstitialsClosed < 20 || videosRewarded < 20); ++frame) {
    network.Tick(1.0 / 60);
    // The flag is taken and cleared in one step, so a Loaded event between the two cannot be lost.
    // While another advert is showing, the left side is false and the flag stays set for a later
    // frame.
    if (!network.Screen().showing && interstitialLoaded.exchange(false)) interstitial->Show();
    if (network.Screen().showing && network.Screen().format == AdFormat::Interstitial) network.CloseShown();
    if (!network.Screen().showing && video.IsLoaded()) video.Show();
    const AdScreenState screen = network.Screen();
    if (screen.showing && screen.format == AdFormat::Rewarded && screen.rewarded) network.CloseShown();
    // The reward flag is taken only once the video has closed, so a reward that arrives before the
    // close is kept until then.
    if (videoHidden.exchange(false) && videoRewarded.exchange(false)) ++videosRewarded;
  }
  EXPECT_GE(interstitialsClosed.load(), 20);
  EXPECT_GE(videosRewarded, 20);
  EXPECT_GT(failures.load(), 0) << "a fill rate below 1 fails some loads";
  EXPECT_EQ(onMainThread.load(), 0) << "events are raised on the network's own thread";
}

TEST(AdNetworkThreaded, StopsCleanlyWithLoadsInFlight) {
  for (int i = 0; i < 50; ++i) {
    AdNetwork network(AdNetworkSettings{}, AdNetwork::Mode::Threaded);
    auto ad = network.CreateInterstitial("unit-i");
    std::atomic<int> events{0};
    ad->On(AdEventKind::Loaded, [&](const std::string&) { ++events; });
    ad->Load();
    network.Tick(0.25);
    // No Loaded event is expected after 0.25 s; the network is then destroyed at the end of each
    // round.
    EXPECT_EQ(events.load(), 0);
  }
}

}  // namespace
}  // namespace brawlnova
