#include <gtest/gtest.h>

#include "framework/game.h"
#include "platform/ads/ad_overlay.h"
#include "services/macro_ads_manager.h"
#include "support/game_harness.h"

namespace brawlnova::testing {
namespace {

GameOptions SteppedAdverts(int cutout = 0) {
  GameOptions options;
  options.steppedAdverts = true;
  options.adsFill = 1;
  options.displayCutout = cutout;
  return options;
}

// The advert manager over the stepped network: the test raises every event.
class AdsManagerTest : public ::testing::Test {
 protected:
  GameHarness h{SteppedAdverts()};
  MacroAdsManager& ads() { return *MacroAdsManager::Instance; }
  AdNetwork& network() { return *h.game().adNetwork; }
  // The start-up loads (interstitial, rewarded video, banner) answered.
  void LoadEverything() {
    h.RunFor(0.6);  // past the load latency
    network().RaiseAll();
    h.Frame();
  }
  std::string answers;
  void AskVideo(const char* name) {
    ads().ShowRewarded([this, name] { answers += std::string(name) + " complete;"; },
                       [this, name] { answers += std::string(name) + " incomplete;"; });
  }
};

TEST_F(AdsManagerTest, OneManagerForTheRunAndItsFixedAnswers) {
  ASSERT_NE(MacroAdsManager::Instance, nullptr);
  EXPECT_EQ(AdvertService::Live(), MacroAdsManager::Instance);
  Node* second = h.engine().persistentRoot().AddChild("SecondAds");
  auto* duplicate = second->AddComponent<MacroAdsManager>();
  // The duplicate's node is gone only after a frame has run, so the lookups below must follow it.
  h.Frame();
  EXPECT_EQ(MacroAdsManager::Instance, &ads()) << "the first manager stays the only one";
  EXPECT_NE(MacroAdsManager::Instance, duplicate);
  EXPECT_EQ(h.engine().persistentRoot().Find("SecondAds"), nullptr);

  EXPECT_TRUE(ads().IsInitialized());
  EXPECT_FALSE(ads().NoAds());
  const Rect r = ads().GetBannerDimensions();
  EXPECT_EQ(r.x + r.y + r.width + r.height, 0);
  bool ran = false;
  ads().ShowBannerWithCallback([&ran] { ran = true; });
  EXPECT_FALSE(ran);
}

TEST_F(AdsManagerTest, AVideoWatchedToItsRewardCompletesAndAVideoClosedEarlyDoesNot) {
  LoadEverything();
  struct Case {
    bool watch;
    const char* expected;
  };
  for (const Case& c : {Case{true, "v complete;"}, Case{false, "v incomplete;"}}) {
    answers.clear();
    AskVideo("v");
    h.Frame();
    if (c.watch) h.RunFor(5);
    network().CloseShown();
    network().Tick(0);
    network().RaiseAll();  // started, maybe rewarded, closed
    ASSERT_TRUE(ads().RewardedHidden);
    // The answer comes three frame ends after the close.
    for (int frame = 0; frame < 2; ++frame) {
      h.Frame();
      EXPECT_EQ(answers, "") << "frame " << frame;
    }
    h.Frame();
    EXPECT_EQ(answers, c.expected);
    EXPECT_FALSE(ads().loadingRewarded);
    h.RunFor(0.6);  // past the load latency
    network().RaiseAll();  // the next video preloaded
  }
}

TEST_F(AdsManagerTest, ASecondRequestWhileOneRunsIsIgnored) {
  LoadEverything();
  AskVideo("first");
  AskVideo("second");
  h.Frame();
  network().CloseShown();
  h.Frame();
  network().RaiseAll();
  // Four frames outlast the three-frame delay, so an answer to the second request would have
  // arrived by now.
  h.Frames(4);
  EXPECT_EQ(answers, "first incomplete;");
}

TEST_F(AdsManagerTest, ALoadFailureEndsTheRequestIncompleteAndALateRewardIsNotCounted) {
  network().SetFillRate(0);
  LoadEverything();  // every start-up load failed
  AskVideo("v");
  h.RunFor(0.6);  // past the load latency
  network().RaiseAll();
  h.Frames(4);
  EXPECT_EQ(answers, "v incomplete;");

  // A reward raised after the three-frame delay belongs to no request.
  network().SetFillRate(1);
  answers.clear();
  h.RunFor(0.6);  // past the load latency
  network().RaiseAll();
  AskVideo("late");
  h.RunFor(5);
  network().CloseShown();
  network().Tick(0);
  std::vector<std::string> pending = network().Pending();
  ASSERT_EQ(pending.back(), "rewarded closed");
  network().Raise(pending.size() - 1);  // the close first
  h.Frames(4);
  network().RaiseAll();                 // then the reward
  h.Frames(4);
  EXPECT_EQ(answers, "late incomplete;");
}

TEST_F(AdsManagerTest, AVideoStillLoadingWhenAskedForShowsOnceLoaded) {
  AskVideo("v");
  h.Frame();
  EXPECT_FALSE(network().Screen().showing);
  LoadEverything();
  h.Frame();
  EXPECT_TRUE(network().Screen().showing);
  EXPECT_EQ(network().Screen().format, AdFormat::Rewarded);
}

TEST_F(AdsManagerTest, TheCallbackFollowsAFailedInterstitialThoughNothingShowed) {
  network().SetFillRate(0);
  ads().interstitialOnStart = false;
  bool called = false;
  ads().ShowInterstitialWithCallback([&called] { called = true; });
  h.RunFor(0.6);  // past the load latency
  network().RaiseAll();
  EXPECT_FALSE(called);
  h.Frame();
  EXPECT_TRUE(called);
  EXPECT_FALSE(network().Screen().showing);
}

TEST_F(AdsManagerTest, TheStartUpInterstitialWaitsForConsentShowsOnceAndPreloadsTheNext) {
  LoadEverything();
  h.Frames(3);
  EXPECT_FALSE(network().Screen().showing) << "no advert before the privacy consent";
  h.game().storage->prefs().SetInt("GDPR", 1);
  h.Frames(2);
  ASSERT_TRUE(network().Screen().showing);
  EXPECT_FALSE(ads().interstitialOnStart);
  EXPECT_TRUE(h.IsActive("Adverts/Interstitial"));
  ASSERT_TRUE(h.CloseInterstitial());
  network().RaiseAll();  // opening, closed
  h.Frame();
  EXPECT_TRUE(ads().requestingInterstitial) << "a close loads the next interstitial";
  EXPECT_FALSE(ads()._interstitialLoaded);
  ads().ShowInterstitialOnStart();
  h.RunFor(0.6);  // past the load latency
  network().RaiseAll();
  h.Frames(2);
  EXPECT_FALSE(network().Screen().showing) << "the start-up interstitial shows once";
  ads().ShowInterstitial();
  EXPECT_TRUE(network().Screen().showing);
}

TEST_F(AdsManagerTest, ASceneLoadReleasesARequestThatNeverEnded) {
  AskVideo("v");
  EXPECT_TRUE(ads().loadingRewarded);
  // None of the network's events are raised here, so the scene change alone has to clear the
  // loading flag.
  h.engine().RegisterScene("Elsewhere", [](Node& root) { root.AddChild("Nothing"); });
  h.engine().LoadScene("Elsewhere");
  h.Frame();
  EXPECT_FALSE(ads().loadingRewarded);
}

TEST(AdsManagerBanner, ShownOnlyWhenTheScreenIsAsTallAsTheDisplay) {
  for (int cutout : {0, 80}) {
    GameHarness h{SteppedAdverts(cutout)};
    int shown = 0;
    const int owner = 0;
    AdvertService::onBannerShowed.Add(&owner, [&shown] { ++shown; });
    h.RunFor(0.6);  // past the load latency
    h.game().adNetwork->RaiseAll();
    h.Frames(2);  // the manager shows it, the overlay draws it
    EXPECT_EQ(MacroAdsManager::Instance->banner != nullptr, cutout == 0) << "cutout " << cutout;
    EXPECT_EQ(MacroAdsManager::Instance->bannerShowed.load(), cutout == 0);
    EXPECT_EQ(shown, cutout == 0 ? 1 : 0);
    EXPECT_EQ(h.IsActive("Adverts/Banner"), cutout == 0);
    AdvertService::onBannerShowed.Remove(&owner);
  }
}

// The network's clock moves once a frame: a 5 s video closed after 3 s (or just
// short of 5 s) does not pay, one closed after 5 s does, with the network raising
// its events on its own thread or inline in the frame.
TEST(AdsManagerClock, AFiveSecondVideoPaysOnlyOnceWatchedForFiveSeconds) {
  struct Case {
    bool inlineAdverts;
    int framesWatched;  // at 60 frames a second
    const char* expected;
  };
  for (const Case& c : {Case{false, 180, "incomplete"}, Case{false, 294, "incomplete"}, Case{false, 301, "complete"},
                        Case{true, 180, "incomplete"}, Case{true, 301, "complete"}}) {
    GameOptions options;
    options.adsFill = 1;
    options.inlineAdverts = c.inlineAdverts;
    GameHarness h{options};
    ASSERT_EQ(h.game().adNetwork->settings().rewardedLength, 5);
    h.RunFor(1);  // the start-up loads answered
    ASSERT_TRUE(MacroAdsManager::Instance->rewarded->IsLoaded());
    std::string answer;
    MacroAdsManager::Instance->ShowRewarded([&answer] { answer = "complete"; }, [&answer] { answer = "incomplete"; });
    h.Frames(c.framesWatched, 1.0 / 60);
    ASSERT_TRUE(h.IsActive("Adverts/Rewarded"));
    ASSERT_TRUE(h.Click("Adverts/Rewarded/Close"));
    h.Frames(5);
    EXPECT_EQ(answer, c.expected) << (c.inlineAdverts ? "inline" : "threaded") << ", closed after " << c.framesWatched
                                  << " frames";
  }
}

}  // namespace
}  // namespace brawlnova::testing
