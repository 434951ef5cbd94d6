/*
 * Converts a fighter's stat values into bar lengths and a star rating. Each stat becomes a
 * fraction of its maximum, four fractions are averaged for the current and the last levels, and
 * the star fraction places the current average between a first-level base and the last-level
 * average.
 */
#include "shops/upgrade_rating.h"

#include "progression/character_info.h"

namespace brawlnova {

double RowFraction(StatNumber row, double x, double y, const MaxStatValue& max) {
  switch (row) {
    case StatNumber::Strength: return x / max.maxStrength;
    case StatNumber::Speed: return x / max.maxSpeed;
    // Lower is better here: with a maximum of 10, a value of 4 gives 0.6.
    case StatNumber::Technique: return (max.maxTechnique - x) / max.maxTechnique;
    case StatNumber::ComboPower: return ((x + y) * 0.5) / ((max.maxComboPower1 + max.maxComboPower2) * 0.5);
  }
  return 0;
}

double ShownTechniqueFraction(const UpgradingStat& technique, double value, double maxTechnique) {
  if (maxTechnique <= 0) return 0;
  // Direction comes from comparing the last level with the first; equal values count as rising.
  // For value 4 of 10, a rising ladder shows 0.4 and a falling one 0.6.
  const bool risesWithLevel = technique.GetMaxStatValue() >= technique.GetStatValueOfFirstLevel();
  return risesWithLevel ? value / maxTechnique : (maxTechnique - value) / maxTechnique;
}

double CurrentAverage(CharacterInfo& f, const MaxStatValue& max) {
  return (RowFraction(StatNumber::Strength, f.upgradingStrength.GetStatValueOfCurrentLevel(), 0, max) +
          RowFraction(StatNumber::Speed, f.upgradingSpeed.GetStatValueOfCurrentLevel(), 0, max) +
          RowFraction(StatNumber::Technique, f.upgradingTechnique.GetStatValueOfCurrentLevel(), 0, max) +
          RowFraction(StatNumber::ComboPower, f.upgradingPowerCombo1.GetStatValueOfCurrentLevel(),
                      f.upgradingPowerCombo2.GetStatValueOfCurrentLevel(), max)) *
         0.25;
}

// Keep this sum in the same form and order as CurrentAverage: equal stats must give exactly equal
// averages for the third star.
double MaxAverage(const CharacterInfo& f, const MaxStatValue& max) {
  return (RowFraction(StatNumber::Strength, f.upgradingStrength.GetMaxStatValue(), 0, max) +
          RowFraction(StatNumber::Speed, f.upgradingSpeed.GetMaxStatValue(), 0, max) +
          RowFraction(StatNumber::Technique, f.upgradingTechnique.GetMaxStatValue(), 0, max) +
          RowFraction(StatNumber::ComboPower, f.upgradingPowerCombo1.GetMaxStatValue(),
                      f.upgradingPowerCombo2.GetMaxStatValue(), max)) *
         0.25;
}

double StarBase(const CharacterInfo& f, const MaxStatValue& max) {
  const double s0 = f.upgradingStrength.GetStatValueOfFirstLevel();
  const double p0 = f.upgradingSpeed.GetStatValueOfFirstLevel();
  const double t0 = f.upgradingTechnique.GetStatValueOfFirstLevel();
  const double c1 = f.upgradingPowerCombo1.GetStatValueOfFirstLevel();
  const double c2 = f.upgradingPowerCombo2.GetStatValueOfFirstLevel();
  // One ratio of sums weights stats by size, unlike the averages. First-level fractions of 50/100,
  // 2/10, 2/10 and 20/50 give 74/170, about 0.44, while their mean is 0.325.
  return (s0 + p0 + (max.maxTechnique - t0) + (c1 + c2) * 0.5) /
         (max.maxStrength + max.maxSpeed + max.maxTechnique + (max.maxComboPower1 + max.maxComboPower2) * 0.5);
}

double StarFraction(double current, double maximum, double base) {
  const double fraction = (current - base) / (maximum - base);
  // The base can exceed the current average, since the two are computed differently, so a negative
  // result becomes 0.
  return fraction < 0 ? 0 : fraction;
}

int LitStars(double starFraction) {
  // Exact equality is reached when current equals maximum, as the same difference is divided by
  // itself; 0.99 still gives two stars.
  if (starFraction == 1) return 3;
  if (starFraction >= 0.66) return 2;
  return 1;
}

std::array<Color, 3> StarColors(double starFraction) {
  const int lit = LitStars(starFraction);
  return {kLitStar, lit >= 2 ? kLitStar : kDimStar, lit >= 3 ? kLitStar : kDimStar};
}

}  // namespace brawlnova
