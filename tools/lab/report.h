#pragma once
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "lab/lab.h"

namespace brawlnova::lab {

// The win-rate table: each series with player 1's wins, their 95 % band,
// draws, the median fight length and the damage each side dealt per fight.
void PrintWinTable(std::ostream& out, const std::vector<MatchupResult>& results, float fps);
// Player 1's moves in each series: starts, hits, blocked hits, share of its hits, damage.
void PrintMoveTable(std::ostream& out, const std::vector<MatchupResult>& results);

// The same as CSV files in `folder`: winrates.csv, moves.csv and lengths.csv
// (one line per fight); false with a message when a file cannot be written.
bool WriteResultCsv(const std::filesystem::path& folder, const std::string& prefix,
                    const std::vector<MatchupResult>& results, float fps, std::string& error);
// The fighter matrix as matrix.csv: row fighter, column fighter, win rate and band.
bool WriteMatrixCsv(const std::filesystem::path& folder, const Lab& lab,
                    const std::vector<MatchupResult>& cells, std::string& error);

// A number with a fixed count of decimals.
std::string Fixed(double value, int decimals);
// A CSV field: quoted, its quotes doubled, when it holds a comma, a quote or a line break.
std::string Csv(const std::string& text);

// The text padded with spaces to `width` characters (code points, so accented names line up).
std::string PadRight(const std::string& text, size_t width);

// A percentage with one decimal ("12.5 %").
std::string Percent(double share);
// A share and its band ("12.5 % [8.1 %, 18.7 %]").
std::string WithBand(double share, const Band& band);

}  // namespace brawlnova::lab
