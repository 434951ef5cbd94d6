#pragma once
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "lab/lab.h"
#include "lab/samples.h"

namespace brawlnova::lab {

// One target: what it asks, what was measured (value and band), whether it holds.
struct Check {
  std::string target;
  std::string measured;
  bool holds = false;
};

// The targets, with their thresholds.
struct Targets {
  double singleMoveMaxWin = 0.20;     // against the Normal computer at equal stats
  double storyEasyMinWin = 0.60;      // the mixed bot at level 0, first story fight
  double storyNormalMinWin = 0.40;
  double hardOverEasyMinWin = 0.80;
  double minHitShare = 0.05;          // of the mixed bot's hits, for every move
  double minMedianSeconds = 25;
  double maxMedianSeconds = 60;
  int firstUpgradeWithinFights = 5;
};

// The checks of the fight targets on the measured series.
std::vector<Check> JudgeFights(const TargetSeries& series, const std::vector<MatchupResult>& results, float fps,
                               const Targets& targets = {});
// The economy's target: fights until the first upgrade is affordable (none: never within the run).
Check JudgeFirstUpgrade(std::optional<int> fights, const Targets& targets = {});

// The band of a median from order statistics: the values at ranks n/2 ± 1.96 √n / 2.
Band MedianBand(std::vector<double> values);

// Prints each check as "holds" or "FAILS" with its target and measurement; true when all hold.
bool PrintChecks(std::ostream& out, const std::vector<Check>& checks);
// The same as checks.csv in `folder`; false with a message when it cannot be written.
bool WriteChecksCsv(const std::filesystem::path& folder, const std::vector<Check>& checks, std::string& error);

}  // namespace brawlnova::lab
