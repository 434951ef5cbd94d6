// brawlnova-lab: plays seeded fights headless between the computer and player
// bots, prints win rates, fight lengths and moves, runs the economy's persona,
// and with --check tells whether the balance targets hold.
#include <charconv>
#include <cmath>
#include <iomanip>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "lab/checks.h"
#include "lab/economy.h"
#include "lab/lab.h"
#include "lab/report.h"
#include "lab/samples.h"

using namespace brawlnova;
using namespace brawlnova::lab;

namespace {

constexpr const char* kUsage =
    "usage: brawlnova-lab [--check] [--out DIR] [--fights N] [--matrix-fights N] [--fighters LIST]\n"
    "                     [--levels LIST] [--difficulties LIST] [--threads N] [--seed N] [--config DIR]\n"
    "  --check            the targets on a small sample; exit 0 only when all hold\n"
    "  --out DIR          also write the tables as CSV files into DIR\n"
    "  --fights N         fights per series (default 200; 40 with --check)\n"
    "  --matrix-fights N  fights per cell of the fighter matrix (default 100; 0 leaves it out)\n"
    "  --fighters LIST    fighter positions, as 0,3,5 (default all)\n"
    "  --levels LIST      upgrade levels of the mixed bot (default 0,2,4)\n"
    "  --difficulties L   computer difficulties, as Easy,Hard (default Easy,Normal,Hard)\n"
    "  --threads N        threads (default every core)\n"
    "  --seed N           the seed every series is drawn from (default 1)\n"
    "  --config DIR       another configuration asset folder\n"
    "  --persona-fights N the most fights the economy's persona plays (default 400; 10 with --check)\n"
    "  --persona-difficulty D  the persona's difficulty, Easy, Normal or Hard (default Normal)\n";

// The whole text must be a number: "12x", an empty text and a value too large for long long are
// refused, and so is a leading plus or space.
bool ParseInt(const std::string& text, long long& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end;
}

// Takes numbers from 0 to 1000. An empty item as in "0,,2" fails, while a comma at the very end is
// accepted, because getline yields no item after it. On failure the list may already hold the
// items before the bad one.
bool ParseList(const std::string& text, std::vector<int>& values) {
  values.clear();
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    long long v = 0;
    if (!ParseInt(item, v) || v < 0 || v > 1000) return false;
    values.push_back(static_cast<int>(v));
  }
  return !values.empty();
}

// Names must match ToString exactly, including case. Order and repeats are kept as typed.
bool ParseDifficulties(const std::string& text, std::vector<GameDifficulty>& values) {
  values.clear();
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    bool found = false;
    for (GameDifficulty d : {GameDifficulty::Easy, GameDifficulty::Normal, GameDifficulty::Hard}) {
      if (item == ToString(d)) {
        values.push_back(d);
        found = true;
      }
    }
    if (!found) return false;
  }
  return !values.empty();
}

// The optional counts stay empty when not given, because their defaults differ between a check and
// a full run and --check may come after them on the command line.
struct Arguments {
  bool check = false;
  std::optional<std::filesystem::path> out;
  std::optional<std::filesystem::path> config;
  std::optional<int> fights;
  int matrixFights = 100;
  int threads = 0;
  std::uint64_t seed = 1;
  std::optional<int> personaFights;
  GameDifficulty personaDifficulty = GameDifficulty::Normal;
  FullOptions full;
};

// Reads the options from left to right, a later one replacing an earlier one. On false, error
// holds the message for the user.
bool Parse(int argc, char** argv, Arguments& args, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](std::string& into) {
      if (i + 1 >= argc) {
        error = arg + " needs a value";
        return false;
      }
      // Moves the loop's own index on, so the value is not read as the next option.
      into = argv[++i];
      return true;
    };
    // Both bounds are included. The bounds are checked here, which keeps the later casts to int
    // within range.
    auto number = [&](long long low, long long high, long long& into) {
      std::string text;
      if (!value(text)) return false;
      if (!ParseInt(text, into) || into < low || into > high) {
        error = arg + ": expected a number from " + std::to_string(low) + " to " + std::to_string(high);
        return false;
      }
      return true;
    };
    std::string text;
    long long n = 0;
    if (arg == "--check") {
      args.check = true;
    } else if (arg == "--out") {
      if (!value(text)) return false;
      args.out = text;
    } else if (arg == "--config") {
      if (!value(text)) return false;
      args.config = text;
    } else if (arg == "--fights") {
      if (!number(1, 1000000, n)) return false;
      args.fights = static_cast<int>(n);
    } else if (arg == "--matrix-fights") {
      if (!number(0, 1000000, n)) return false;
      args.matrixFights = static_cast<int>(n);
    } else if (arg == "--threads") {
      // 0 is not accepted as a value; leaving the option out keeps the 0 that means every core.
      if (!number(1, 1024, n)) return false;
      args.threads = static_cast<int>(n);
    } else if (arg == "--seed") {
      // Numbers are read as signed, so the seed ends at the largest signed 64-bit value.
      if (!number(0, INT64_MAX, n)) return false;
      args.seed = static_cast<std::uint64_t>(n);
    } else if (arg == "--fighters" || arg == "--levels") {
      if (!value(text)) return false;
      std::vector<int>& into = arg == "--fighters" ? args.full.fighters : args.full.levels;
      if (!ParseList(text, into)) {
        error = arg + ": expected numbers separated by commas, as 0,2,4";
        return false;
      }
    } else if (arg == "--difficulties") {
      if (!value(text) || !ParseDifficulties(text, args.full.difficulties)) {
        error = "--difficulties: expected Easy, Normal or Hard separated by commas";
        return false;
      }
    } else if (arg == "--persona-fights") {
      if (!number(1, 100000, n)) return false;
      args.personaFights = static_cast<int>(n);
    } else if (arg == "--persona-difficulty") {
      std::vector<GameDifficulty> one;
      // Borrows the list parser, so the size check is what turns down "Easy,Hard".
      if (!value(text) || !ParseDifficulties(text, one) || one.size() != 1) {
        error = "--persona-difficulty: expected Easy, Normal or Hard";
        return false;
      }
      args.personaDifficulty = one[0];
    } else if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      // Leaves during parsing: options after --help are not looked at, and no game is booted.
      std::exit(0);
    } else {
      error = "unknown option " + arg;
      return false;
    }
  }
  return true;
}

}  // namespace

// Exit codes: 0 for a finished run, 1 when --check finds a target missed, 2 for bad arguments or a
// failure to boot or write. Scripts can thus tell a missed target from a run that did not work.
int main(int argc, char** argv) {
  Arguments args;
  std::string error;
  if (!Parse(argc, argv, args, error)) {
    std::cerr << "brawlnova-lab: " << error << "\n" << kUsage;
    return 2;
  }
  Lab::Options options;
  options.configFolder = args.config;
  auto lab = Lab::Create(options, error);
  if (!lab) {
    std::cerr << "brawlnova-lab: " << error << "\n";
    return 2;
  }
  // Positions can be checked no earlier, because the number of fighters is known once the
  // configuration is loaded. The parser has already refused negative ones.
  for (int f : args.full.fighters) {
    if (f >= lab->FighterCount()) {
      std::cerr << "brawlnova-lab: there is no fighter " << f << "\n";
      return 2;
    }
  }
  if (args.out) {
    std::error_code ec;
    std::filesystem::create_directories(*args.out, ec);
  }
  const float fps = lab->fps();

  // An explicit --fights wins over both defaults.
  const int targetFights = args.fights.value_or(args.check ? 40 : 200);
  // The series are kept beside their results, because JudgeFights at the end needs both.
  const TargetSeries targets = TargetMatchups(*lab, targetFights, args.seed);
  const std::vector<MatchupResult> targetResults = lab->Run(targets.matchups, args.threads);
  std::cout << "Targets' series (" << targetFights << " fights each)\n";
  PrintWinTable(std::cout, targetResults, fps);
  std::cout << "\n";
  PrintMoveTable(std::cout, targetResults);
  std::cout << "\n";
  if (args.out && !WriteResultCsv(*args.out, "targets_", targetResults, fps, error)) {
    std::cerr << "brawlnova-lab: " << error << "\n";
    return 2;
  }

  if (!args.check) {
    // The full sample uses its own default of 200, which matches the targets' default here since
    // this branch is skipped under --check.
    args.full.fights = args.fights.value_or(200);
    args.full.seed = args.seed;
    const std::vector<MatchupResult> full = lab->Run(FullMatchups(*lab, args.full), args.threads);
    std::cout << "Full sample (" << args.full.fights << " fights each)\n";
    PrintWinTable(std::cout, full, fps);
    std::cout << "\n";
    PrintMoveTable(std::cout, full);
    std::cout << "\n";
    if (args.out && !WriteResultCsv(*args.out, "", full, fps, error)) {
      std::cerr << "brawlnova-lab: " << error << "\n";
      return 2;
    }
    if (args.matrixFights > 0) {
      std::vector<int> fighters = args.full.fighters;
      // An empty list stands for every fighter; the table needs the positions spelled out for its
      // rows and columns.
      if (fighters.empty()) {
        for (int i = 0; i < lab->FighterCount(); ++i) fighters.push_back(i);
      }
      const std::vector<MatchupResult> cells =
          lab->Run(MatrixMatchups(fighters, args.matrixFights, args.seed), args.threads);
      std::cout << "Fighter matrix: the mixed bot at level 0 (rows) against the Normal computer (columns), "
                << args.matrixFights << " fights a cell, the bot's wins in %\n";
      std::cout << "    ";
      for (int column : fighters) std::cout << std::setw(6) << column;
      std::cout << "\n";
      // k walks through the cells row by row and is not reset, so MatrixMatchups must return them
      // in that order. With 3 fighters, row 1 and column 2 read cell 1 * 3 + 2 = 5.
      size_t k = 0;
      for (int row : fighters) {
        std::cout << std::setw(4) << row;
        for (size_t c = 0; c < fighters.size(); ++c, ++k) {
          // Rounded to the nearest whole percent, halves upwards: a rate of 0.375 prints as 38.
          std::cout << std::setw(6) << static_cast<int>(std::lround(100 * cells[k].WinRate(1)));
        }
        std::cout << "  " << lab->FighterName(row) << "\n";
      }
      std::cout << "\n";
      if (args.out && !WriteMatrixCsv(*args.out, *lab, cells, error)) {
        std::cerr << "brawlnova-lab: " << error << "\n";
        return 2;
      }
    }
  }

  // The economy: the persona without videos (its experience is the same with them), and with them in the full run.
  std::optional<int> firstUpgrade;
  // The run without videos must come first: it supplies the first upgrade to be judged, and a
  // check stops after it.
  for (bool videos : {false, true}) {
    if (videos && args.check) break;
    PersonaOptions persona;
    persona.watchesVideos = videos;
    persona.difficulty = args.personaDifficulty;
    // A check plays 10 fights by default, so an upgrade that first becomes affordable later than
    // that stays without a value.
    persona.maxFights = args.personaFights.value_or(args.check ? 10 : 400);
    persona.seed = args.seed;
    const PersonaRun run = RunPersona(*lab, persona);
    PrintPersona(std::cout, run, args.check ? 10 : 20);
    std::cout << "\n";
    // Taken from one run alone, so the run with videos cannot replace the value that is judged.
    if (!videos) firstUpgrade = run.firstUpgrade;
    // The prefixes differ so that the second run does not overwrite the first one's files.
    if (args.out && !WritePersonaCsv(*args.out, videos ? "persona_video_" : "persona_novideo_", run, error)) {
      std::cerr << "brawlnova-lab: " << error << "\n";
      return 2;
    }
  }

  std::vector<Check> checks = JudgeFights(targets, targetResults, fps);
  // Joins the fight targets before printing, so the verdict and the CSV file cover the economy as
  // well. The value may be empty when no upgrade became affordable.
  checks.push_back(JudgeFirstUpgrade(firstUpgrade));
  std::cout << "Targets\n";
  const bool all = PrintChecks(std::cout, checks);
  // Written before the exit code is chosen, so a missed target still leaves its table behind.
  if (args.out && !WriteChecksCsv(*args.out, checks, error)) {
    std::cerr << "brawlnova-lab: " << error << "\n";
    return 2;
  }
  // Without --check a missed target is printed but does not change the exit code.
  return args.check ? (all ? 0 : 1) : 0;
}
