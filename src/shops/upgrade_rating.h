#pragma once
#include <array>

#include "platform/ui/widgets.h"
#include "progression/selection_options.h"

namespace brawlnova {

class CharacterInfo;
class UpgradingStat;

// The rows of the upgrade shop, also the argument of its plus and minus buttons.
enum class StatNumber { Strength = 0, Speed = 1, Technique = 2, ComboPower = 3 };
constexpr int kStatRows = 4;

// How full a row's bar is for stat values x (and y, the second combo's value, on
// the combo-power row). Technique fills more as its value drops. Not clamped.
double RowFraction(StatNumber row, double x, double y, const MaxStatValue& max);

// The technique bar as the player sees it: longer for every level up, whichever way the
// ladder's values run (the rating above keeps the lower-fills-more rule).
double ShownTechniqueFraction(const UpgradingStat& technique, double value, double maxTechnique);

// The mean of the four rows' fractions at the fighter's current, or last, levels.
double CurrentAverage(CharacterInfo& fighter, const MaxStatValue& max);
double MaxAverage(const CharacterInfo& fighter, const MaxStatValue& max);

// The star rating's zero point: the first-level values as one ratio of sums.
double StarBase(const CharacterInfo& fighter, const MaxStatValue& max);
// (current − base) ÷ (maximum − base), never below 0.
double StarFraction(double current, double maximum, double base);

constexpr Color kLitStar{1, 1, 1, 1};
constexpr Color kDimStar{100 / 255.0f, 100 / 255.0f, 100 / 255.0f, 1};
// The three stars' colours, left to right, for a star fraction.
std::array<Color, 3> StarColors(double starFraction);
// How many stars are lit for a star fraction (1 to 3).
int LitStars(double starFraction);

}  // namespace brawlnova
