#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "framework/fight/fight.h"
#include "lab/bots.h"
#include "lab/stats.h"
#include "progression/game_difficulty.h"

namespace brawlnova {
class Game;
class GlobalInfo;
}  // namespace brawlnova

namespace brawlnova::lab {

// Who plays one side.
enum class Player { Computer, SingleMove, Mixed };

struct SideSpec {
  int fighter = 0;  // position in the configuration's fighter list
  Player player = Player::Computer;
  GameDifficulty level = GameDifficulty::Normal;  // a computer's difficulty
  int upgradeLevel = 0;                           // a bot's level of all five stats
  int move = 0;                                   // the single-move bot's move
  std::optional<AIDifficultyLevel> skill = std::nullopt;         // a computer's skill when not its difficulty's (championship rounds)
};

// A series of seeded fights between two sides.
struct Matchup {
  std::string name;
  std::array<SideSpec, 2> sides;
  int fights = 0;
  std::uint64_t seed = 0;
  std::vector<int> stages;  // the stages it is fought on, drawn by each fight's seed; empty: all
};

constexpr int kMaxMoves = 8;  // one move per button

struct MoveTally {
  int starts = 0;
  int hits = 0;     // landed, not blocked
  int blocked = 0;  // landed on a guard
  double damage = 0;
};

// What one fight gave.
struct FightRecord {
  int winner = 0;  // 1 or 2; 0 for a draw or a fight that did not end
  bool finished = false;
  std::int64_t steps = 0;  // the whole fight, intros and pauses included
  std::array<std::array<MoveTally, kMaxMoves>, 2> moves{};
  std::array<double, 2> damage{};  // dealt by each side
  std::array<int, 2> specials{};   // special combos started by each side
  static constexpr int kStoredRounds = 5;
  std::array<RoundResult, kStoredRounds> rounds{};
  int roundCount = 0;
};

struct MatchupResult {
  Matchup matchup;
  std::vector<std::string> moveNames;  // side 1's moves, in tally order
  std::vector<FightRecord> fights;

  int Wins(int side) const;  // side 1 or 2
  int Draws() const;
  Band WinBand(int side) const;
  double WinRate(int side) const;
  std::vector<double> Seconds(float fps) const;
  MoveTally MoveTotal(int move) const;  // side 1's move over all fights
  int Hits() const;                     // side 1's landed hits over all fights
};

// The lab: a headless game on a fresh data folder, fighters prepared as the
// game prepares them, and seeded fights played on a pool of threads.
class Lab {
 public:
  struct Options {
    std::optional<std::filesystem::path> configFolder;  // another asset folder
  };

  static std::unique_ptr<Lab> Create(const Options& options, std::string& error);
  ~Lab();
  Lab(const Lab&) = delete;
  Lab& operator=(const Lab&) = delete;

  GlobalInfo& config() const;
  float fps() const;
  int FighterCount() const;
  const std::string& FighterName(int fighter) const;

  // The fighter of a side, prepared on first use. Call from the main thread.
  const PreparedFighter& Prepare(const SideSpec& side);
  // The stat level whose values equal what the difficulty lookup gives a computer.
  int EqualLevel(int fighter, GameDifficulty level) const;

  // Plays every fight of the matchups on `threads` threads (0: every core).
  // Each fight depends on its seed alone, so the results do not depend on the thread count.
  std::vector<MatchupResult> Run(const std::vector<Matchup>& matchups, int threads);
  // One fight of a matchup on the calling thread.
  FightRecord Play(const Matchup& matchup, int index);

  // The seed of fight `index` of a series.
  static std::uint64_t FightSeed(std::uint64_t seed, int index);

 private:
  Lab() = default;
  struct Folder;
  std::unique_ptr<Folder> folder_;
  std::unique_ptr<Game> game_;
  std::map<std::tuple<int, int, int, int>, std::unique_ptr<PreparedFighter>> prepared_;
};

// Plays one fight between two prepared sides, bots driving the sides that are not computers.
FightRecord PlayFight(const PreparedFighter& first, const PreparedFighter& second, Bot* firstBot, Bot* secondBot,
                      const FightSetup& base, std::uint64_t seed);

}  // namespace brawlnova::lab
