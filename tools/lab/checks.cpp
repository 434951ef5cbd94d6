/*
 * Turns measured fight results into pass or fail checks, each a line of text for the target, one
 * for the measurement and a verdict. JudgeFights reads the series' indexes into the results, so
 * both must come from the same run of the lab, in the same order. JudgeFirstUpgrade makes the
 * economy's check in the same form. The lists of checks then go to PrintChecks, whose return value
 * sums up the verdicts, or to WriteChecksCsv.
 */
#include "lab/checks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "lab/report.h"

namespace brawlnova::lab {

namespace {

std::string Seconds(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f s", s);
  return text;
}

std::string Rate(const MatchupResult& r, int side) {
  return WithBand(r.WinRate(side), r.WinBand(side)) + " of " + std::to_string(r.fights.size());
}

}  // namespace

// Takes its values by copy because it sorts them. With 100 values half is about 9.8, so the band
// runs from index 40 (floor of 40.2) to index 59 (ceil of 59.8, less 1), counted from 0. No values
// give a band of 0 to 0.
Band MedianBand(std::vector<double> values) {
  if (values.empty()) return {0, 0};
  std::sort(values.begin(), values.end());
  const double n = static_cast<double>(values.size());
  const double half = 1.959963984540054 * std::sqrt(n) / 2;
  // Few values push the ranks outside the list: with 3 they come out as -1 and 3. Clamping them to
  // 0 and 2 makes the band the whole span from smallest to largest.
  const auto rank = [&](double r) {
    return values[static_cast<size_t>(std::clamp(r, 0.0, n - 1))];
  };
  return {rank(std::floor(n / 2 - half)), rank(std::ceil(n / 2 + half) - 1)};
}

// The verdicts compare the measured value itself with the threshold, inclusively; the bands are
// only shown beside it. Every index in the series must lie within the results, as none is checked
// here.
std::vector<Check> JudgeFights(const TargetSeries& series, const std::vector<MatchupResult>& results, float fps,
                               const Targets& targets) {
  std::vector<Check> checks;
  for (size_t index : series.singles) {
    const MatchupResult& r = results[index];
    checks.push_back({"at most " + Percent(targets.singleMoveMaxWin) + " wins: " + r.matchup.name, Rate(r, 1),
                      r.WinRate(1) <= targets.singleMoveMaxWin});
  }
  const MatchupResult& easy = results[series.storyEasy];
  checks.push_back({"at least " + Percent(targets.storyEasyMinWin) + " wins: " + easy.matchup.name, Rate(easy, 1),
                    easy.WinRate(1) >= targets.storyEasyMinWin});
  const MatchupResult& normal = results[series.storyNormal];
  checks.push_back({"at least " + Percent(targets.storyNormalMinWin) + " wins: " + normal.matchup.name,
                    Rate(normal, 1), normal.WinRate(1) >= targets.storyNormalMinWin});
  const MatchupResult& computers = results[series.hardVsEasy];
  checks.push_back({"at least " + Percent(targets.hardOverEasyMinWin) + " wins: " + computers.matchup.name,
                    Rate(computers, 1), computers.WinRate(1) >= targets.hardOverEasyMinWin});

  // The mixed bot's hits by move, over every series it plays (all of them with the same fighter).
  std::vector<std::string> names;
  // Runs parallel to names: hits[i] belongs to names[i]. Moves are matched by name, so one that
  // appears in several series is summed into one entry.
  std::vector<int> hits;
  int total = 0;
  std::vector<double> seconds;
  for (size_t index : series.mixed) {
    const MatchupResult& r = results[index];
    for (size_t m = 0; m < r.moveNames.size(); ++m) {
      auto found = std::find(names.begin(), names.end(), r.moveNames[m]);
      if (found == names.end()) {
        names.push_back(r.moveNames[m]);
        hits.push_back(0);
        // push_back may have moved the names in memory, so the iterator is taken afresh before it
        // is used as an index.
        found = names.end() - 1;
      }
      const int h = r.MoveTotal(static_cast<int>(m)).hits;
      hits[static_cast<size_t>(found - names.begin())] += h;
      total += h;
    }
    for (double s : r.Seconds(fps)) seconds.push_back(s);
  }
  for (size_t m = 0; m < names.size(); ++m) {
    // A move that never hit still has its entry here and gets a share of 0. When no move hit at
    // all, the zero total would otherwise be divided by.
    const double share = total ? static_cast<double>(hits[m]) / total : 0;
    checks.push_back({"at least " + Percent(targets.minHitShare) + " of the mixed bot's hits: " + names[m],
                      WithBand(share, WilsonInterval(hits[m], total)) + " of " + std::to_string(total) + " hits",
                      share >= targets.minHitShare});
  }
  const double median = Median(seconds);
  const Band band = MedianBand(seconds);
  checks.push_back({"median fight of the mixed bot lasts " + Seconds(targets.minMedianSeconds) + " to " +
                        Seconds(targets.maxMedianSeconds),
                    Seconds(median) + " [" + Seconds(band.low) + ", " + Seconds(band.high) + "] of " +
                        std::to_string(seconds.size()) + " fights",
                    median >= targets.minMedianSeconds && median <= targets.maxMedianSeconds});
  return checks;
}

// An empty count fails. A count of 0, meaning affordable before the first fight, holds for any
// limit of 0 or more.
Check JudgeFirstUpgrade(std::optional<int> fights, const Targets& targets) {
  return {"the persona can afford its first upgrade within " + std::to_string(targets.firstUpgradeWithinFights) +
              " fights",
          fights ? "after fight " + std::to_string(*fights) : std::string("not within the run"),
          fights && *fights <= targets.firstUpgradeWithinFights};
}

// Goes through the whole list even after a failure, so that each check is printed. An empty list
// returns true.
bool PrintChecks(std::ostream& out, const std::vector<Check>& checks) {
  bool all = true;
  for (const Check& c : checks) {
    out << (c.holds ? "holds  " : "FAILS  ") << c.target << ": " << c.measured << "\n";
    all = all && c.holds;
  }
  const long held = std::count_if(checks.begin(), checks.end(), [](const Check& c) { return c.holds; });
  out << held << " of " << checks.size() << " targets hold\n";
  return all;
}

}  // namespace brawlnova::lab

namespace brawlnova::lab {

// The folder must exist already, as opening the file doesn't create it. The error text is left
// untouched on success.
bool WriteChecksCsv(const std::filesystem::path& folder, const std::vector<Check>& checks, std::string& error) {
  std::ofstream file(folder / "checks.csv");
  if (!file) {
    error = "cannot write " + (folder / "checks.csv").string();
    return false;
  }
  // The texts can hold commas, as the median's "[low, high]" does, so they are put in quotes, and
  // a quote inside is doubled.
  auto quoted = [](const std::string& text) {
    std::string q = "\"";
    for (char c : text) {
      if (c == '"') q += '"';
      q += c;
    }
    return q + "\"";
  };
  file << "target,measured,holds\n";
  for (const Check& c : checks) file << quoted(c.target) << "," << quoted(c.measured) << "," << (c.holds ? 1 : 0) << "\n";
  return true;
}

}  // namespace brawlnova::lab
