// The pure rules of the upgrade shop: row fractions and the star rating.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "progression/character_info.h"
#include "shops/upgrade_rating.h"
#include "support/game_harness.h"

namespace brawlnova {
namespace {

const MaxStatValue kMax{/*speed*/ 6, /*strength*/ 1600, /*technique*/ 200, /*combo1*/ 2, /*combo2*/ 3};

TEST(UpgradeRating, RowFractionsMeasureEachRowAgainstItsMaximum) {
  struct Case {
    StatNumber row;
    double x, y, fraction;
  };
  const Case cases[] = {
      {StatNumber::Strength, 800, 0, 0.5},
      {StatNumber::Speed, 4.5, 0, 0.75},
      {StatNumber::Technique, 50, 0, 0.75},   // a lower technique fills more
      {StatNumber::Technique, 200, 0, 0},
      {StatNumber::ComboPower, 1, 1.5, 0.5},  // the mean of both against the mean of both maxima
      {StatNumber::Strength, 2400, 0, 1.5},   // not clamped here: the bar image clamps
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(RowFraction(c.row, c.x, c.y, kMax), c.fraction) << c.x;
}

// The technique bar the player sees gets longer with every level, whichever way the ladder runs.
TEST(UpgradeRating, TheShownTechniqueBarGrowsWithTheLevel) {
  for (const std::vector<float>& ladder : {std::vector<float>{80, 90, 100, 120, 150}, std::vector<float>{150, 120, 100, 90, 80}}) {
    UpgradingStat technique;
    technique.statValues = ladder;
    technique.expForEachLevel = {0, 1, 1, 1, 1};
    double previous = -1;
    for (float value : ladder) {
      const double shown = ShownTechniqueFraction(technique, value, kMax.maxTechnique);
      EXPECT_GT(shown, previous) << "at value " << value << " of a ladder from " << ladder.front();
      previous = shown;
    }
  }
}

TEST(UpgradeRating, StarFractionsLightOneTwoOrThreeStars) {
  struct Case {
    double current, maximum, base;
    int lit;
  };
  const Case cases[] = {
      {0.9, 0.9, 0.3, 3},    // every stat at its last level
      {0.75, 0.9, 0.3, 2},   // 0.75
      {0.66, 1, 0, 2},       // exactly 0.66
      {0.659, 1, 0, 1},      // just below 0.66
      {0.2, 0.9, 0.3, 1},    // below the base: raised to 0, one star
      {0.95, 0.9, 0.3, 2},   // past the maximum: not exactly 1
  };
  for (const Case& c : cases) {
    const double fraction = StarFraction(c.current, c.maximum, c.base);
    EXPECT_GE(fraction, 0);
    EXPECT_EQ(LitStars(fraction), c.lit) << c.current;
    const std::array<Color, 3> colors = StarColors(fraction);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(colors[static_cast<size_t>(i)], i < c.lit ? kLitStar : kDimStar) << c.current;
  }
  EXPECT_FLOAT_EQ(kDimStar.r, 100 / 255.0f);
}

CharacterInfo FighterWith(float strength0, float strengthLast) {
  CharacterInfo f;
  f.upgradingStrength.statValues = {strength0, strengthLast};
  f.upgradingStrength.expForEachLevel = {0, 100};
  f.upgradingSpeed.statValues = {3, 6};
  f.upgradingTechnique.statValues = {100, 50};
  f.upgradingPowerCombo1.statValues = {1, 2};
  f.upgradingPowerCombo2.statValues = {1, 3};
  return f;
}

TEST(UpgradeRating, TheBaseIsARatioOfSumsAndTheFirstLevelsNeedNotRateZero) {
  testing::GameHarness h;  // the stats write to the game's log
  CharacterInfo f = FighterWith(400, 1600);
  // (400 + 3 + (200 − 100) + (1 + 1) × 0.5) ÷ (1600 + 6 + 200 + (2 + 3) × 0.5)
  EXPECT_DOUBLE_EQ(StarBase(f, kMax), 504.0 / 1808.5);
  const double current = CurrentAverage(f, kMax);
  EXPECT_DOUBLE_EQ(current, (0.25 + 0.5 + 0.5 + 0.4) * 0.25);
  EXPECT_GT(StarFraction(current, MaxAverage(f, kMax), StarBase(f, kMax)), 0) << "mean of ratios vs ratio of sums";
  for (UpgradingStat* s : {&f.upgradingStrength, &f.upgradingSpeed, &f.upgradingTechnique, &f.upgradingPowerCombo1,
                           &f.upgradingPowerCombo2}) {
    s->key = "rating_test_" + std::to_string(reinterpret_cast<std::uintptr_t>(s));
    s->currentLevel = 1;
    s->SaveLevel();  // the current value is read from the stored level
  }
  EXPECT_EQ(LitStars(StarFraction(CurrentAverage(f, kMax), MaxAverage(f, kMax), StarBase(f, kMax))), 3);
}

}  // namespace
}  // namespace brawlnova
