/*
 * Provides the two statistics for summarising series: a confidence band for a share and a median.
 */
#include "lab/stats.h"

#include <algorithm>
#include <cmath>

namespace brawlnova::lab {

Band WilsonInterval(int successes, int trials) {
  if (trials <= 0) return {0, 1};
  constexpr double z = 1.959963984540054;  // the normal quantile of 97.5 %
  const double n = trials;
  const double p = successes / n;
  const double z2 = z * z;
  const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
  const double half = z / (1 + z2 / n) * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n));
  // The clamps absorb rounding at the ends: 0 of 10 gives about [0, 0.278].
  return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  const size_t mid = values.size() / 2;
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(mid), values.end());
  const double upper = values[mid];
  if (values.size() % 2 == 1) return upper;
  // nth_element leaves no larger value before mid, so the front's maximum is the lower middle: 4,
  // 1, 3, 2 gives (2 + 3) / 2 = 2.5.
  const double lower = *std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(mid));
  return (lower + upper) / 2;
}

}  // namespace brawlnova::lab
