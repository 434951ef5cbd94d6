/*
 * Checks the counting animations and the stat bar fills frame by frame on a bare engine, without
 * booting the game. Each counting test starts an animation on one component, runs frames of fixed
 * length and compares the label texts and the number of follow-up calls. Frame counts matter here,
 * since with the default speed a gain moves one unit per frame.
 */
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "ui/number_counting_animation.h"
#include "ui/stat_bar.h"

namespace brawlnova {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// The engine owns the nodes, so the raw pointers last only as long as their nodes do. The labels
// start with words, which shows whether an animation has written to them at all.
class Counting : public ::testing::Test {
 protected:
  Counting() {
    Node* node = engine.sceneRoot().AddChild("Screen");
    counter = node->AddComponent<NumberCountingAnimation>();
    up = node->AddChild("Total")->AddComponent<Text>();
    down = node->AddChild("Earned")->AddComponent<Text>();
    up->text = "total";
    down->text = "earned";
  }
  std::pair<std::string, std::string> Labels() const { return {up->text, down->text}; }
  Engine engine;
  NumberCountingAnimation* counter;
  Text* up;
  Text* down;
  int followUps = 0;
};

TEST_F(Counting, GainingNothingRunsTheFollowUpAtOnceAndLeavesTheLabels) {
  counter->StartGainingNumberAnimationCoroutine(0.8f, 100, 0, up, down, [this] { ++followUps; });
  // The follow-up has run before the start call returns, without a frame.
  EXPECT_EQ(followUps, 1);
  EXPECT_EQ(Labels(), (std::pair<std::string, std::string>{"total", "earned"}));
  engine.RunFrame(kFrame);
  EXPECT_EQ(followUps, 1);
}

TEST_F(Counting, GainingThreeCountsOneUnitPerFrameAndFollowsUpAtZero) {
  // A gain of 3 on a pool of 100 takes three frames. The follow-up comes with the third, well
  // before the 0.8 s wait is over.
  counter->StartGainingNumberAnimationCoroutine(0.8f, 100, 3, up, down, [this] { ++followUps; });
  const std::vector<std::pair<std::string, std::string>> expected = {{"101", "2"}, {"102", "1"}, {"103", "0"}};
  for (const auto& labels : expected) {
    EXPECT_EQ(followUps, 0);
    engine.RunFrame(kFrame);
    EXPECT_EQ(Labels(), labels);
  }
  EXPECT_EQ(followUps, 1) << "right after the third step";
  engine.RunFrame(kFrame);
  EXPECT_EQ(followUps, 1);
  EXPECT_TRUE(counter->runCallback);
}

TEST_F(Counting, AGainOnAPoolAtTheLimitStopsThere) {
  // 2147483646 + 3 would not fit a 32-bit int. The total stops at 2147483647 after one step, while
  // the remainder still counts down to 0.
  counter->StartGainingNumberAnimationCoroutine(0.8f, 2147483646, 3, up, down, [] {});
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"2147483647", "2"}, {"2147483647", "1"}, {"2147483647", "0"}};
  for (const auto& labels : expected) {
    engine.RunFrame(kFrame);
    EXPECT_EQ(Labels(), labels);
  }
}

TEST_F(Counting, ALargeGainFollowsUpAfterTheWaitAndKeepsCountingButOnlyOnce) {
  // Counting 1000 units takes 1000 frames, so here the 0.8 s wait ends first and triggers the
  // follow-up.
  counter->StartGainingNumberAnimationCoroutine(0.8f, 100, 1000, up, down, [this] { ++followUps; });
  int steps = 0;
  while (followUps == 0 && steps < 200) {
    engine.RunFrame(kFrame);
    ++steps;
  }
  // 0.8 s is 48 frames at 60 per second; one more is allowed for rounding.
  EXPECT_GE(steps, 48);
  EXPECT_LE(steps, 49);
  EXPECT_EQ(down->text, std::to_string(1000 - steps));
  // Enough frames to finish the count, which must not run the follow-up a second time on reaching
  // zero.
  for (int i = 0; i < 1000; ++i) engine.RunFrame(kFrame);
  EXPECT_EQ(Labels(), (std::pair<std::string, std::string>{"1100", "0"}));
  EXPECT_EQ(followUps, 1);

  // A later animation on the same component runs no follow-up, even at zero.
  counter->StartGainingNumberAnimationCoroutine(0.8f, 5, 2, up, down, [this] { ++followUps; });
  // Started while the gain of 2 is still counting; that gain goes on to 5 + 2 = 7.
  counter->StartGainingNumberAnimationCoroutine(0.8f, 5, 0, up, down, [this] { ++followUps; });
  for (int i = 0; i < 5; ++i) engine.RunFrame(kFrame);
  EXPECT_EQ(followUps, 1);
  EXPECT_EQ(Labels(), (std::pair<std::string, std::string>{"7", "0"}));
}

TEST_F(Counting, GainingWithoutFollowUpAndSpendingCountTheirOwnCounters) {
  counter->StartGainingNumberAnimationCoroutine(40, 2, up, down);
  Text* spent = engine.sceneRoot().Find("Screen")->AddChild("Spent")->AddComponent<Text>();
  // Runs alongside the gain on the same component, and neither may disturb the other's counter.
  counter->StartSpendingAnimationCoroutine(0.0005f, 10.5f, 3, spent);
  std::vector<std::string> spending;
  for (int i = 0; i < 5; ++i) {
    engine.RunFrame(kFrame);
    spending.push_back(spent->text);
  }
  EXPECT_EQ(Labels(), (std::pair<std::string, std::string>{"42", "0"}));
  // 9.5, 8.5, 7.5 are written truncated; the counter stops at 7.5.
  EXPECT_EQ(spending, (std::vector<std::string>{"9", "8", "7", "7", "7"}));
  EXPECT_FALSE(counter->runCallback);
}

TEST_F(Counting, ASlowStepWaitsItsSecondsAndCountingEndsWithTheScreen) {
  counter->animationSpeed = 0.1f;
  counter->StartGainingNumberAnimationCoroutine(1.0f, 0, 10, up, down, [this] { ++followUps; });
  // Five frames are about 0.083 s, short of the 0.1 s step; the sixth reaches it.
  for (int i = 0; i < 5; ++i) engine.RunFrame(kFrame);
  EXPECT_EQ(down->text, "earned") << "no step before 0.1 s";
  engine.RunFrame(kFrame);
  EXPECT_EQ(down->text, "9");
  counter->node().Destroy();
  // 100 frames are about 1.67 s, longer than the 1.0 s wait, so a count that outlived its node
  // would show up as a follow-up. The labels went with the node and are not read again.
  for (int i = 0; i < 100; ++i) engine.RunFrame(kFrame);
  EXPECT_EQ(followUps, 0);
}

TEST(StatBarFills, SetBothFillsClampedAndSkipMissingImages) {
  Engine engine;
  Node* bar = engine.sceneRoot().AddChild("speedBar");
  Image* current = bar->AddChild("bar")->AddComponent<Image>();
  Image* reachable = bar->AddChild("max_upgrading_bar")->AddComponent<Image>();
  // 0.4 is within range and kept, while 1.7 is cut to 1.
  StatBar::SetFills(bar, 0.4f, 1.7f);
  EXPECT_FLOAT_EQ(current->fillAmount, 0.4f);
  EXPECT_FLOAT_EQ(reachable->fillAmount, 1.0f);
  Node* partial = engine.sceneRoot().AddChild("averageBar");
  Image* only = partial->AddChild("bar")->AddComponent<Image>();
  // This bar has no second image: that fill is skipped, and the first is still set, with -1 raised
  // to 0.
  StatBar::SetFills(partial, -1, 0.5f);
  EXPECT_FLOAT_EQ(only->fillAmount, 0);
  StatBar::SetFills(nullptr, 1, 1);  // no bar: nothing to do
  EXPECT_EQ(StatBar::FillOf(partial, StatBar::kMaxFill), nullptr);
}

}  // namespace
}  // namespace brawlnova
