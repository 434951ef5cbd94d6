#pragma once
#include <vector>

namespace brawlnova::lab {

// A confidence band of a proportion.
struct Band {
  double low = 0;
  double high = 0;
};

// The 95 % Wilson score interval of `successes` in `trials`; [0, 1] when there are no trials.
Band WilsonInterval(int successes, int trials);

// The median of the values (the mean of the two middle ones for an even count); 0 when empty.
double Median(std::vector<double> values);

}  // namespace brawlnova::lab
