/*
 * Turns the results of played series into aligned text tables and CSV files. The tables and the
 * files take their figures from the same MatchupResult calls, so they differ only in formatting:
 * shares stay fractions between 0 and 1 until Percent scales them for display, and the CSV files
 * keep the fractions. Wins, WinRate and WinBand number the players from 1, while the sides and
 * damage arrays count from 0, so player 1 is 1 in some calls and 0 in others.
 */
#include "lab/report.h"

#include <cstdio>
#include <fstream>
#include <iomanip>
#include <sstream>

namespace brawlnova::lab {

std::string Fixed(double value, int decimals) {
  char text[64];
  // snprintf writes at most 63 characters and the terminator, so a longer number is cut instead of
  // overrunning the buffer.
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string Csv(const std::string& text) {
  if (text.find_first_of(",\"\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    // A quote is written twice inside the quoted field: a"b becomes "a""b".
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

namespace {

const char* PlayerName(Player player) {
  switch (player) {
    case Player::Computer: return "computer";
    case Player::SingleMove: return "single-move";
    case Player::Mixed: return "mixed";
  }
  // Reached only by a value the switch doesn't handle; its CSV field is then empty.
  return "";
}

double Mean(const std::vector<FightRecord>& fights, size_t side) {
  // Without this, a series with no fights would divide 0 by 0 and print as not-a-number.
  if (fights.empty()) return 0;
  double sum = 0;
  for (const FightRecord& f : fights) sum += f.damage[side];
  return sum / static_cast<double>(fights.size());
}

// Opening truncates an existing file. The error text is set only on failure, so a success leaves
// the caller's string as it was.
bool Open(std::ofstream& file, const std::filesystem::path& path, std::string& error) {
  file.open(path);
  if (!file) error = "cannot write " + path.string();
  return static_cast<bool>(file);
}

}  // namespace

std::string PadRight(const std::string& text, size_t width) {
  size_t length = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so each code point counts
  // once. "José" is five bytes but has length 4, and padding it to 6 adds two spaces.
  for (unsigned char c : text) length += (c & 0xC0) != 0x80;
  return length >= width ? text : text + std::string(width - length, ' ');
}

std::string Percent(double share) { return Fixed(100 * share, 1) + " %"; }

std::string WithBand(double share, const Band& band) {
  return Percent(share) + " [" + Percent(band.low) + ", " + Percent(band.high) + "]";
}

void PrintWinTable(std::ostream& out, const std::vector<MatchupResult>& results, float fps) {
  size_t width = 6;
  // This measures bytes while PadRight counts code points. Bytes are never fewer, so the column
  // may be too wide for accented names but not too narrow. The starting 6 is the length of the
  // "series" heading.
  for (const MatchupResult& r : results) width = std::max(width, r.matchup.name.size());
  out << PadRight("series", width) << "  fights  P1 wins  95 % band          draws"
      << "  median s  P1 dmg  P2 dmg\n";
  for (const MatchupResult& r : results) {
    const Band band = r.WinBand(1);
    // Built as one string first because setw applies only to the next item written. A band such as
    // [96.3 %, 100.0 %] fills the 17 columns reserved for it.
    const std::string range = "[" + Percent(band.low) + ", " + Percent(band.high) + "]";
    // Left and right stay set on the stream until changed, unlike setw, so the row switches to
    // left for the band and back to right for the numbers.
    out << PadRight(r.matchup.name, width) << std::right << "  " << std::setw(6)
        << r.fights.size() << "  " << std::setw(7) << Percent(r.WinRate(1)) << "  " << std::left << std::setw(17)
        << range << std::right << "  " << std::setw(5) << r.Draws() << "  " << std::setw(8)
        << Fixed(Median(r.Seconds(fps)), 1) << "  " << std::setw(6) << Fixed(Mean(r.fights, 0), 0) << "  "
        << std::setw(6) << Fixed(Mean(r.fights, 1), 0) << "\n";
  }
}

void PrintMoveTable(std::ostream& out, const std::vector<MatchupResult>& results) {
  for (const MatchupResult& r : results) {
    if (r.matchup.sides[0].player == Player::Computer) continue;
    const int hits = r.Hits();
    out << r.matchup.name << " (" << hits << " hits)\n";
    for (size_t m = 0; m < r.moveNames.size(); ++m) {
      const MoveTally t = r.MoveTotal(static_cast<int>(m));
      out << "  " << PadRight(r.moveNames[m], 18) << std::right << std::setw(7) << t.starts
          << " starts " << std::setw(6) << t.hits << " hits " << std::setw(6) << t.blocked << " blocked "
          << std::setw(8) << Percent(hits ? static_cast<double>(t.hits) / hits : 0) << " of hits " << std::setw(8)
          << Fixed(t.damage, 0) << " damage\n";
    }
  }
}

bool WriteResultCsv(const std::filesystem::path& folder, const std::string& prefix,
                    const std::vector<MatchupResult>& results, float fps, std::string& error) {
  std::ofstream wins, moves, lengths;
  // The checks stop at the first file that fails, so the error names that one. All three are
  // opened before any row is written, but files opened before the failure have already been
  // emptied.
  if (!Open(wins, folder / (prefix + "winrates.csv"), error) || !Open(moves, folder / (prefix + "moves.csv"), error) ||
      !Open(lengths, folder / (prefix + "lengths.csv"), error)) {
    return false;
  }
  wins << "series,p1_player,p1_fighter,p1_level,p1_difficulty,p2_player,p2_fighter,p2_level,p2_difficulty,"
          "fights,p1_wins,p2_wins,draws,p1_win_rate,band_low,band_high,median_seconds,p1_damage,p2_damage\n";
  moves << "series,move,starts,hits,blocked,hit_share,damage\n";
  lengths << "series,fight,seconds,winner\n";
  for (const MatchupResult& r : results) {
    const std::string name = Csv(r.matchup.name);
    const Band band = r.WinBand(1);
    wins << name;
    // Each side adds four fields, in the order of the p1_ and then the p2_ headings; a new field
    // needs a heading in both groups.
    for (const SideSpec& s : r.matchup.sides) {
      wins << "," << PlayerName(s.player) << "," << s.fighter << "," << s.upgradeLevel << "," << ToString(s.level);
    }
    wins << "," << r.fights.size() << "," << r.Wins(1) << "," << r.Wins(2) << "," << r.Draws() << ","
         << Fixed(r.WinRate(1), 4) << "," << Fixed(band.low, 4) << "," << Fixed(band.high, 4) << ","
         << Fixed(Median(r.Seconds(fps)), 2) << "," << Fixed(Mean(r.fights, 0), 1) << ","
         << Fixed(Mean(r.fights, 1), 1) << "\n";
    // Same rule as in PrintMoveTable: a series with the computer as player 1 gets no move rows,
    // though it still appears in the other two files.
    if (r.matchup.sides[0].player != Player::Computer) {
      const int hits = r.Hits();
      for (size_t m = 0; m < r.moveNames.size(); ++m) {
        const MoveTally t = r.MoveTotal(static_cast<int>(m));
        moves << name << "," << Csv(r.moveNames[m]) << "," << t.starts << "," << t.hits << "," << t.blocked << ","
              << Fixed(hits ? static_cast<double>(t.hits) / hits : 0, 4) << "," << Fixed(t.damage, 0) << "\n";
      }
    }
    for (size_t i = 0; i < r.fights.size(); ++i) {
      // The fight number restarts at 0 in each series. 900 steps at 60 fps are written as 15.000.
      lengths << name << "," << i << "," << Fixed(static_cast<double>(r.fights[i].steps) / fps, 3) << ","
              << r.fights[i].winner << "\n";
    }
  }
  return true;
}

bool WriteMatrixCsv(const std::filesystem::path& folder, const Lab& lab,
                    const std::vector<MatchupResult>& cells, std::string& error) {
  std::ofstream file;
  if (!Open(file, folder / "matrix.csv", error)) return false;
  file << "row_fighter,row_name,column_fighter,column_name,fights,win_rate,band_low,band_high\n";
  for (const MatchupResult& r : cells) {
    // Side 0 is the row and side 1 the column, as MatrixMatchups builds them, so the win rate is
    // that of the row's fighter.
    const int row = r.matchup.sides[0].fighter, column = r.matchup.sides[1].fighter;
    const Band band = r.WinBand(1);
    file << row << "," << Csv(lab.FighterName(row)) << "," << column << "," << Csv(lab.FighterName(column)) << ","
         << r.fights.size() << "," << Fixed(r.WinRate(1), 4) << "," << Fixed(band.low, 4) << ","
         << Fixed(band.high, 4) << "\n";
  }
  return true;
}

}  // namespace brawlnova::lab
