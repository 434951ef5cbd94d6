/*
 * Tests a simulated advert network whose time passes only through Tick. In the stepped mode a test
 * calls Load or Show, lets time pass, looks at the queued events with Pending and delivers them
 * with RaiseAll or Raise, so it controls when handlers run. Record writes the delivered events
 * into a journal, which is compared with the expected order. The last tests use the threaded and
 * inline modes, where Tick itself raises what is due, and hold them to the stepped journal, frame
 * by frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ads/ad_network.h"

namespace brawlnova {
namespace {

using Lines = std::vector<std::string>;

// The tests' Tick values are chosen around the 0.5 s latency and the 5 s video length, so changing
// either number here means going through the steps below. A fill of 1 keeps chance out of every
// test that does not pass its own.
AdNetworkSettings Settings(double fill = 1) {
  AdNetworkSettings s;
  s.fillRate = fill;
  s.loadLatency = 0.5;
  s.failureMessage = "No fill";
  s.rewardedLength = 5;
  return s;
}

// Records every event of an object as "event" or "event: message".
void Record(AdObject& ad, Lines& journal) {
  for (AdEventKind kind : {AdEventKind::Loaded, AdEventKind::FailedToLoad, AdEventKind::Opening, AdEventKind::Started,
                           AdEventKind::Rewarded, AdEventKind::Closed, AdEventKind::LeavingApplication}) {
    // The kind is copied because the loop variable is gone by the time the handler runs. The
    // journal is held by reference and must outlive every event the advert can still raise.
    ad.On(kind, [&journal, kind](const std::string& message) {
      journal.push_back(std::string(AdEventName(kind)) + (message.empty() ? "" : ": " + message));
    });
  }
}

TEST(AdNetworkStepped, InterstitialLoadsAfterTheLatencyShowsAndClosesOnThePlayersAnswer) {
  AdNetwork network(Settings(), AdNetwork::Mode::Stepped);
  auto ad = network.CreateInterstitial("unit-i");
  Lines journal;
  Record(*ad, journal);
  ad->Load();
  network.Tick(0.4);
  EXPECT_TRUE(network.Pending().empty()) << "no answer before the latency";
  // 0.4 + 0.1 reaches the latency of 0.5 exactly, so an answer is due at the latency and not only
  // after it.
  network.Tick(0.1);
  EXPECT_EQ(network.Pending(), Lines{"interstitial loaded"});
  EXPECT_TRUE(journal.empty()) << "the stepped mode raises nothing by itself";
  network.RaiseAll();
  EXPECT_TRUE(ad->IsLoaded());

  ad->Show();
  network.RaiseAll();
  EXPECT_TRUE(network.Screen().showing);
  EXPECT_EQ(network.Screen().format, AdFormat::Interstitial);
  // A minute is far longer than the 5 s of a rewarded video, so a close driven by time would show
  // here.
  network.Tick(60);
  EXPECT_TRUE(network.Screen().showing) << "an interstitial waits for its close control";
  network.CloseShown();
  network.RaiseAll();
  EXPECT_FALSE(network.Screen().showing);
  EXPECT_FALSE(ad->IsLoaded()) << "a closed advert must be loaded again";
  EXPECT_EQ(journal, (Lines{"loaded", "opening", "closed"}));
}

TEST(AdNetworkStepped, FailedLoadsCarryTheirMessage) {
  struct Case {
    double fill;
    std::string unit;
    std::string expected;
  };
  // The second case has a full fill rate, so its failure comes from the empty unit alone and
  // carries a message other than the one in the settings.
  for (const Case& c : {Case{0, "unit-i", "failed: No fill"}, Case{1, "", "failed: Invalid ad unit"}}) {
    AdNetwork network(Settings(c.fill), AdNetwork::Mode::Stepped);
    auto ad = network.CreateInterstitial(c.unit);
    Lines journal;
    Record(*ad, journal);
    ad->Load();
    network.Tick(1);
    network.RaiseAll();
    EXPECT_EQ(journal, Lines{c.expected}) << "fill " << c.fill << " unit '" << c.unit << "'";
    ad->Show();
    network.RaiseAll();
    EXPECT_FALSE(network.Screen().showing) << "a failed advert cannot be shown";
    ad->Load();
    network.Tick(1);
    // Only the number of answers is checked, since the repeated load fails again for the same
    // reason as the first.
    EXPECT_EQ(network.Pending().size(), 1u) << "a failed advert can be loaded again";
  }
}

TEST(AdNetworkStepped, FillRateDecidesAShareOfLoadsReproduciblyFromTheSeed) {
  auto fills = [](std::uint64_t seed) {
    AdNetworkSettings s = Settings(0.3);
    s.seed = seed;
    AdNetwork network(s, AdNetwork::Mode::Stepped);
    std::vector<bool> out;
    for (int i = 0; i < 400; ++i) {
      auto ad = network.CreateInterstitial("unit-i");
      ad->Load();
      network.Tick(1);
      // Tick(1) is past the 0.5 s latency, so an answer is waiting and front() is valid. Raising
      // it afterwards empties the queue, so the next round reads its own answer and not an older
      // one.
      out.push_back(network.Pending().front() == "interstitial loaded");
      network.RaiseAll();
      ad->Destroy();
    }
    return out;
  };
  const std::vector<bool> first = fills(9);
  EXPECT_EQ(first, fills(9));
  // A fill of 0.3 over 400 loads gives about 120 filled. The bounds of 80 and 160 allow shares
  // between 0.2 and 0.4, and the fixed seed keeps the count the same from run to run.
  const auto filled = std::count(first.begin(), first.end(), true);
  EXPECT_GT(filled, 80);
  EXPECT_LT(filled, 160);
}

TEST(AdNetworkStepped, RewardedVideoRewardsOnlyWhenWatchedToTheEnd) {
  struct Case {
    double watched;
    Lines expected;
  };
  // Watching for exactly the 5 s length already earns the reward, while 4.9 s closes without one.
  for (const Case& c : {Case{5, {"loaded", "started", "rewarded", "closed"}}, Case{4.9, {"loaded", "started", "closed"}}}) {
    AdNetwork network(Settings(), AdNetwork::Mode::Stepped);
    RewardedVideoAd& video = network.Rewarded();
    Lines journal;
    Record(video, journal);
    video.Load("unit-r");
    network.Tick(0.5);
    network.RaiseAll();
    video.Show();
    network.Tick(c.watched);
    // The screen already follows the running video here, although its started event is still
    // queued and no handler has seen it.
    AdScreenState screen = network.Screen();
    EXPECT_EQ(screen.format, AdFormat::Rewarded);
    EXPECT_DOUBLE_EQ(screen.remaining, 5 - c.watched > 0 ? 5 - c.watched : 0);
    network.CloseShown();
    network.RaiseAll();
    EXPECT_EQ(journal, c.expected) << "watched " << c.watched << " s";
    journal.clear();
    // Ten seconds is twice the video's length, so a clock left running after the close would bring
    // a late reward into the cleared journal.
    network.Tick(10);
    network.RaiseAll();
    EXPECT_TRUE(journal.empty()) << "nothing follows a close";
  }
}

TEST(AdNetworkStepped, ShowingWhatIsNotLoadedDoesNothingAndDestroyDropsPendingEvents) {
  AdNetwork network(Settings(), AdNetwork::Mode::Stepped);
  network.Rewarded().Load("unit-r");
  // The load is not answered yet, so this show is dropped. It is not kept for later either: after
  // the Tick below the video has only its loaded event pending.
  network.Rewarded().Show();
  EXPECT_TRUE(network.Pending().empty());
  EXPECT_FALSE(network.Screen().showing);

  auto ad = network.CreateInterstitial("unit-i");
  Lines journal;
  Record(*ad, journal);
  ad->Load();
  network.Tick(1);
  ASSERT_EQ(network.Pending(), (Lines{"rewarded loaded", "interstitial loaded"}));
  ad->Destroy();
  // Destroying takes out the events of that one advert and leaves the other advert's in the queue.
  EXPECT_EQ(network.Pending(), Lines{"rewarded loaded"});
  network.RaiseAll();
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(ad->IsLoaded());
}

TEST(AdNetworkStepped, RaisingOutOfOrderLetsATestDelayOneEvent) {
  AdNetwork network(Settings(), AdNetwork::Mode::Stepped);
  RewardedVideoAd& video = network.Rewarded();
  Lines journal;
  Record(video, journal);
  video.Load("unit-r");
  network.Tick(1);
  network.RaiseAll();
  video.Show();
  network.Tick(5);
  network.CloseShown();
  ASSERT_EQ(network.Pending(), (Lines{"rewarded started", "rewarded rewarded", "rewarded closed"}));
  // The index counts from 0, so 2 picks the close out of three events. Two remain, which makes 5
  // out of range and gives false, and RaiseAll then delivers these two in their old order.
  EXPECT_TRUE(network.Raise(2));
  EXPECT_FALSE(network.Raise(5));
  network.RaiseAll();
  EXPECT_EQ(journal, (Lines{"loaded", "closed", "started", "rewarded"}));
}

TEST(AdNetworkStepped, BannerShowsAtTheStandardHeightAndATapLeavesAndClosesIt) {
  AdNetwork network(Settings(), AdNetwork::Mode::Stepped);
  network.SetDensity(2.0);
  auto banner = network.CreateBanner("unit-b");
  Lines journal;
  Record(*banner, journal);
  // The height follows the density, 50 * 2.0 = 100 pixels, and is known before anything is loaded.
  EXPECT_EQ(banner->HeightInPixels(), 100);
  banner->Show();
  EXPECT_FALSE(network.Screen().bannerVisible) << "a banner shows only once loaded";
  banner->Load();
  network.Tick(1);
  network.RaiseAll();
  banner->Show();
  EXPECT_TRUE(network.Screen().bannerVisible);
  network.ClickBanner();
  network.RaiseAll();
  EXPECT_FALSE(network.Screen().bannerVisible);
  EXPECT_EQ(journal, (Lines{"loaded", "opening", "leaving", "closed"}));
}

// A scripted run of the network at 60 frames a second with handlers that answer
// events with loads and shows, as the advert manager does: the journal, frame by
// frame, that each mode raises.
Lines ScriptedRun(AdNetwork::Mode mode) {
  // Half the loads fail, so the run goes through both the failure and the success handlers. The
  // fixed seed gives each mode the same answers, without which the journals could not be compared.
  AdNetworkSettings settings = Settings(0.5);
  settings.seed = 77;
  AdNetwork network(settings, mode);
  Lines journal;
  int frame = 0;
  auto interstitial = network.CreateInterstitial("unit-i");
  RewardedVideoAd& video = network.Rewarded();
  // The frame is read when the event arrives, so an event raised one frame late changes its line
  // and fails the comparison.
  const auto log = [&](const char* what, AdEventKind kind) {
    journal.push_back(std::to_string(frame) + " " + what + " " + AdEventName(kind));
  };
  for (AdEventKind kind : {AdEventKind::Loaded, AdEventKind::FailedToLoad, AdEventKind::Opening, AdEventKind::Closed}) {
    interstitial->On(kind, [&, kind](const std::string&) {
      log("interstitial", kind);
      // The handlers call back into the network while it is raising an event. This keeps the
      // interstitial going round: loaded leads to a show, and a failure or a close to the next
      // load.
      if (kind == AdEventKind::Loaded) interstitial->Show();
      if (kind == AdEventKind::FailedToLoad || kind == AdEventKind::Closed) interstitial->Load();
    });
  }
  for (AdEventKind kind : {AdEventKind::Loaded, AdEventKind::FailedToLoad, AdEventKind::Started, AdEventKind::Rewarded,
                           AdEventKind::Closed}) {
    video.On(kind, [&, kind](const std::string&) {
      log("rewarded", kind);
      if (kind == AdEventKind::FailedToLoad || kind == AdEventKind::Closed) video.Load("unit-r");
    });
  }
  interstitial->Load();
  video.Load("unit-r");
  for (frame = 0; frame < 2400; ++frame) {
    network.Tick(1.0 / 60);
    // The other modes raise inside Tick, so raising straight after it puts the stepped events on
    // the same frame.
    if (mode == AdNetwork::Mode::Stepped) network.RaiseAll();
    // The state is taken before the close below, so a video is not shown in the frame that closes
    // an advert. It waits for a later multiple of 90 frames, which come 1.5 s apart.
    const AdScreenState screen = network.Screen();
    // The player closes an interstitial at once and a video once it has rewarded.
    if (screen.showing && (screen.format == AdFormat::Interstitial || screen.rewarded)) network.CloseShown();
    if (!screen.showing && frame % 90 == 0) video.Show();
  }
  return journal;
}

TEST(AdNetworkModes, ThreadedInlineAndSteppedRaiseTheSameEventsOnTheSameFrames) {
  const Lines stepped = ScriptedRun(AdNetwork::Mode::Stepped);
  // Without a minimum length, three empty journals would count as equal.
  ASSERT_GT(stepped.size(), 30u);
  const auto has = [&stepped](const std::string& what) {
    return std::any_of(stepped.begin(), stepped.end(), [&](const std::string& l) { return l.ends_with(what); });
  };
  ASSERT_TRUE(has("interstitial failed") && has("interstitial closed") && has("rewarded rewarded"))
      << "the run fails some loads, closes interstitials and pays videos";
  for (AdNetwork::Mode mode : {AdNetwork::Mode::Threaded, AdNetwork::Mode::Inline}) {
    EXPECT_EQ(ScriptedRun(mode), stepped) << "mode " << static_cast<int>(mode);
  }
}

// A frame hands work to the network's thread only when an event is due.
TEST(AdNetworkModes, AFrameWithNothingDueNeverWaitsOnTheThread) {
  AdNetwork network(Settings(), AdNetwork::Mode::Threaded);
  auto ad = network.CreateInterstitial("unit-i");
  Lines journal;
  Record(*ad, journal);
  for (int frame = 0; frame < 120; ++frame) network.Tick(1.0 / 60);
  EXPECT_EQ(network.handOvers(), 0u);
  ad->Load();
  for (int frame = 0; frame < 120; ++frame) network.Tick(1.0 / 60);  // answered after 0.5 s
  EXPECT_EQ(network.handOvers(), 1u);
  // The journal is a plain vector read without a lock, which works only because the hand-over is
  // finished when Tick returns.
  EXPECT_EQ(journal, Lines{"loaded"}) << "raised before the frame's Tick returned";
  ad->Show();
  network.Tick(1.0 / 60);
  network.CloseShown();
  for (int frame = 0; frame < 60; ++frame) network.Tick(1.0 / 60);
  // One hand-over for the load, one for the opening and one for the close make 3; the idle frames
  // between them add none.
  EXPECT_EQ(network.handOvers(), 3u) << "the opening, then the close";
  EXPECT_EQ(journal, (Lines{"loaded", "opening", "closed"}));
}

}  // namespace
}  // namespace brawlnova
