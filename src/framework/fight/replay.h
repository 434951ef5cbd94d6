#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/ai_options.h"
#include "framework/fight/fight.h"
#include "framework/move_info.h"

namespace brawlnova {

class FrameworkConfig;
class Log;

// One side of a recorded fight: which configured fighter it was and the values
// the fight read from it at game begin (the game's stats and combos applied).
struct ReplayFighter {
  int fighterIndex = 0;  // position in the configuration's fighters
  std::string name;
  bool isCpu = false;
  AIDifficultySettings difficulty;  // the computer's record; unused for a human side
  int lifePoints = 0;
  float forwardSpeed = 0;
  float backSpeed = 0;
  int maxGaugePoints = 0;
  float startGauge = 0;
  // The attack moves: the first `configuredMoves` of the configured fighter's,
  // then `extraMoves` (the chosen combos) in full.
  int configuredMoves = 0;
  std::vector<MoveInfo> extraMoves;
};

// A change of one side's input, made before the step after `step` steps.
struct ReplayInput {
  // 0 to 3: holds a FightDirection; 8 to 15: presses Button1 to Button8;
  // 16: the side's life is set to 0 (a conceded fight); 17: its life and gauge
  // are filled (training, after each exchange).
  static constexpr std::uint8_t kPress = 8;
  static constexpr std::uint8_t kKnockOut = 16;
  static constexpr std::uint8_t kRefill = 17;
  std::int64_t step = 0;
  std::uint8_t code = 0;

  static ReplayInput Of(std::int64_t step, const FightInput& input);
  bool IsKnockOut() const { return code == kKnockOut; }
  bool IsRefill() const { return code == kRefill; }
  FightInput Input() const;
};

// A whole fight as data: enough to fight it again step for step, and the
// state's hash every kCheckpointSteps steps to prove it went the same way.
struct Replay {
  static constexpr std::uint16_t kVersion = 2;
  static constexpr int kCheckpointSteps = 60;
  // Bounds a replay read from a file must keep.
  static constexpr size_t kMaxFileBytes = 1 << 20;
  static constexpr size_t kMaxNameBytes = 200;
  static constexpr size_t kMaxMoves = 64;
  static constexpr size_t kMaxInputs = 1'000'000;
  static constexpr std::int64_t kMaxSteps = 100'000'000;

  std::uint64_t configHash = 0;
  std::array<ReplayFighter, 2> fighters;
  int stageIndex = -1;  // position in the configuration's stages; -1 for none
  float stageWidth = 0;
  float fps = 60;
  int roundsToWin = 2;
  float roundTime = 60;
  std::uint64_t seed = 0;
  AIDifficultyLevel difficulty = AIDifficultyLevel::Normal;  // the level chosen for the computer
  int gameMode = 0;  // the mode the fight was played in, as GameMode's value
  std::array<std::vector<ReplayInput>, 2> inputs;  // by side, in step order
  // The state's hash after step 60, 120, ...: its low 32 bits, which keep a
  // whole fight's replay small; the end is checked on all 64 (finalHash).
  std::vector<std::uint32_t> checkpoints;
  std::int64_t steps = 0;                          // steps the fight took
  int winner = 0;
  std::uint64_t finalHash = 0;
};

// Fills a fighter's life and gauge, as training does after each exchange.
void FillLifeAndGauge(FighterInfo& fighter);

// The bytes of a replay file: magic, version, the fields, a checksum.
std::string EncodeReplay(const Replay& replay);
// False with a one-line reason for bytes that are not a whole replay of this
// version; every length and count is bounded before anything is allocated.
bool DecodeReplay(std::string_view bytes, Replay& replay, std::string& error);

// Reads and decodes a replay file; false with the reason.
bool LoadReplayFile(const std::string& file, Replay& replay, std::string& error);

// The n-th newest replay of the data folder that reads (1 is the newest); a
// damaged one is skipped with a log line. False when there are fewer.
bool FindSavedReplay(const std::filesystem::path& dataFolder, int n, Log& log, std::string& file, Replay& replay);

// The 64-bit hash of the fight's state that replays check.
std::uint64_t ReplayStateHash(const Fight& fight);

// Records a fight as it is played: the values at game begin, every input
// change, the checkpoints.
class ReplayRecorder {
 public:
  // After the game has written its values at game begin.
  void Begin(const Fight& fight, const FrameworkConfig& config, int gameMode);
  // An input for player 1 or 2 queued before the next step.
  void Input(const Fight& fight, int player, const FightInput& input);
  void KnockOut(const Fight& fight, int player);
  void Refill(const Fight& fight, int player);
  void AfterStep(const Fight& fight);
  bool begun() const { return begun_; }
  // The replay of the fight so far (a whole fight once it is over).
  Replay Finish(const Fight& fight) const;

 private:
  Replay replay_;
  bool begun_ = false;
  std::array<int, 2> lastDirection_{};
  std::array<std::vector<FightInput>, 2> early_;  // pushed before the fight began
};

// A recorded fight fought again: its own copies of the fighters, the inputs fed
// before each step and the checkpoints compared after it.
class ReplayPlayback {
 public:
  // Null with the reason when the replay does not fit this configuration.
  static std::unique_ptr<ReplayPlayback> Create(Replay replay, const FrameworkConfig& config, std::string& error);
  ~ReplayPlayback();

  // The fight's setup, its sides on this playback's fighters.
  FightSetup Setup() const;
  // Writes the recorded values into the fighters; from the game-begin event.
  void ApplyAtGameBegin();
  // Queues the inputs due before the fight's next step.
  void BeforeStep(Fight& fight);
  // Queues the inputs due after `step` steps again (a re-simulation after a rollback).
  void FeedStep(Fight& fight, std::int64_t step);
  // Compares the checkpoint of the step just run.
  void AfterStep(const Fight& fight);
  // The first step whose hash differs from the recorded one; -1 while none does.
  std::int64_t firstMismatch() const { return firstMismatch_; }
  const Replay& replay() const { return replay_; }
  FighterInfo& fighter(int index) { return *fighters_[static_cast<size_t>(index)]; }

 private:
  ReplayPlayback() = default;
  void Apply(Fight& fight, size_t side, const ReplayInput& input);
  Replay replay_;
  const FrameworkConfig* config_ = nullptr;
  std::array<std::unique_ptr<FighterInfo>, 2> fighters_;
  std::array<size_t, 2> next_{};
  std::int64_t firstMismatch_ = -1;
};

struct ReplayVerdict {
  bool ok = false;
  std::int64_t mismatchStep = -1;  // the first step whose hash differs
  std::string message;             // one line for the player
};

// Fights the replay again headless with a rollback of 8 steps after every step.
struct SyncReport;
SyncReport SyncTestReplay(const Replay& replay, const FrameworkConfig& config);

// Fights the replay again headless and compares every checkpoint, the end and
// the winner.
ReplayVerdict VerifyReplay(const Replay& replay, const FrameworkConfig& config);

}  // namespace brawlnova
