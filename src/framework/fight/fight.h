#pragma once
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/ai_options.h"
#include "framework/fighter_info.h"
#include "framework/fight/fight_ai.h"
#include "framework/move_info.h"
#include "framework/stage_options.h"

namespace brawlnova {

class FrameworkConfig;

// One entry of a player's input queue: a change of the held direction or a
// button press. Forward and Back are relative to the opponent.
struct FightInput {
  enum class Kind : std::uint8_t { Direction, Press };
  Kind kind = Kind::Direction;
  FightDirection direction = FightDirection::Neutral;
  ButtonPress button = ButtonPress::Button1;

  static FightInput Hold(FightDirection direction) { return {Kind::Direction, direction, ButtonPress::Button1}; }
  static FightInput Press(ButtonPress button) { return {Kind::Press, FightDirection::Neutral, button}; }
  bool operator==(const FightInput&) const = default;
};

// A player's queued inputs in fixed storage; a full queue drops what comes next.
struct FightInputQueue {
  static constexpr int kCapacity = 16;
  std::array<FightInput, kCapacity> items{};
  std::uint8_t head = 0;
  std::uint8_t count = 0;

  bool empty() const { return count == 0; }
  void push(const FightInput& input) {
    if (count == kCapacity) return;
    items[(head + count++) % kCapacity] = input;
  }
  FightInput pop() {
    const FightInput input = items[head];
    head = static_cast<std::uint8_t>((head + 1) % kCapacity);
    --count;
    return input;
  }
  const FightInput& at(int i) const { return items[(head + i) % kCapacity]; }
  void clear() { head = count = 0; }
};

// One side of a fight: the fighter and who controls it.
struct FighterSetup {
  FighterInfo* character = nullptr;
  bool isCpu = false;
  AIDifficultySettings difficulty;  // the computer's skill; unused for a human side
};

struct FightSetup {
  std::array<FighterSetup, 2> players;
  const StageOptions* stage = nullptr;  // handed to the game-begin event
  float stageWidth = StageOptions{}.width;
  float fps = 60;
  int roundsToWin = 2;
  float roundTime = 60;  // seconds
  std::uint64_t seed = 0;
};

enum class FightPhase : std::uint8_t { NotStarted, RoundIntro, Fighting, RoundOver, GameOver };
enum class RoundEnding : std::uint8_t { KnockOut, TimeOver };

// What a screen needs to draw one fighter.
struct FighterState {
  const FighterInfo* character = nullptr;
  float x = 0;
  int facing = 1;  // +1 looks right, -1 looks left
  float life = 0;
  int lifePoints = 0;
  float gauge = 0;
  int maxGauge = 0;
  FighterAction action = FighterAction::Idle;
  const MoveInfo* move = nullptr;  // the move being played, null when none
  ButtonPress moveButton = ButtonPress::Button1;  // the button that plays it
  MovePhase movePhase = MovePhase::None;
  int moveFrame = 0;  // 1 on the step the move starts
  int roundsWon = 0;
};

// The last hit that landed or was blocked.
struct FightHit {
  std::int64_t step = 0;   // the step it landed; 0 before any hit
  int attacker = 0;        // 1 or 2; 0 before any hit
  const MoveInfo* move = nullptr;
  bool blocked = false;
  float x = 0;             // where it landed, in stage units: the near edge of the body hit
  float height = 0;        // where it landed, as a share of the body's height from the feet
};

// A snapshot of the whole fight after the last step.
struct FightState {
  std::array<FighterState, 2> fighters;
  FightPhase phase = FightPhase::NotStarted;
  int round = 0;             // 1-based; 0 before the first step
  int timerSeconds = 0;      // seconds left in the round, rounded up
  int remainingSteps = 0;    // simulation steps left in the round
  int pauseSteps = 0;        // steps left of the round's intro or of the pause after it
  int hitStopSteps = 0;      // steps left of the freeze after a landed hit
  std::int64_t step = 0;     // steps run since the fight began
  float stageWidth = 0;
  FightHit lastHit;

  // How far apart the two bodies stand: what a move's range is measured against.
  float BodyGap() const { return std::max(0.0f, std::fabs(fighters[0].x - fighters[1].x) - kFighterBodyWidth); }
};

struct RoundResult {
  int round = 0;
  int winner = 0;  // 1 or 2; 0 for a drawn round
  RoundEnding ending = RoundEnding::KnockOut;
  std::array<float, 2> lifeLeft{};
  std::array<int, 2> lifePoints{};
  int steps = 0;  // fighting steps the round lasted
  bool operator==(const RoundResult&) const = default;
};

// Everything a fight's next step depends on, as plain data: no pointers, moves
// named by their position in the fighter's move list, fixed-size storage. What
// the fight keeps in the fighters' records (life, gauge) is copied in and out.
struct FightSnapshot {
  static constexpr int kHistory = 128;  // steps of what each fighter did, for the computers' delayed view
  static constexpr int kMaxRounds = 15;

  struct Fighter {
    float x = 0;
    float life = 0;
    int lifePoints = 0;
    float gauge = 0;
    int maxGauge = 0;
    float forwardSpeed = 0;
    float backSpeed = 0;
    FightDirection held = FightDirection::Neutral;
    FighterAction action = FighterAction::Idle;
    std::int8_t buffered = -1;  // a button pressed while busy, -1 when none
    std::uint8_t bufferedAge = 0;
    std::int16_t move = -1;     // position in the fighter's attack moves, -1 when none
    std::int16_t moveFrame = 0;
    bool moveHit = false;
    std::int16_t stun = 0;
    std::int16_t roundsWon = 0;
    FightInputQueue queue;
    ComputerMemory ai;
  };
  struct Hit {
    std::int64_t step = 0;
    std::int8_t attacker = 0;
    std::int16_t move = -1;
    bool blocked = false;
    float x = 0;
    float height = 0;
  };

  std::array<Fighter, 2> fighters{};
  FightPhase phase = FightPhase::NotStarted;
  std::int16_t round = 0;
  std::int16_t winner = 0;
  int remainingSteps = 0;
  int pauseSteps = 0;
  int hitStop = 0;
  std::int64_t step = 0;
  std::int64_t roundStartStep = 0;
  FightRandom random;
  Hit lastHit;
  std::int16_t roundCount = 0;
  std::array<RoundResult, kMaxRounds> rounds{};
  std::array<std::array<FighterPerception, 2>, kHistory> history{};

  // A 64-bit hash of every field, field by field.
  std::uint64_t Hash() const;
  // The names of the fields that differ from `other` ("fighters[1].x", "random"), for a report.
  std::vector<std::string> Differences(const FightSnapshot& other) const;
};

// The hooks a fight raises, each at the simulation step where it happens.
// Winner and loser are null for a drawn round or fight.
struct FightEvents {
  std::function<void(FighterInfo& player1, FighterInfo& player2, const StageOptions* stage)> onGameBegin;
  std::function<void(FighterInfo* winner, FighterInfo* loser)> onRoundEnd;
  std::function<void(int player, const MoveInfo& move)> onMoveStart;
  std::function<void(FighterInfo* winner, FighterInfo* loser)> onGameEnd;
};

// A one-on-one fight on a side-view arena, stepped at the simulation rate and
// deterministic from its seed. The fighters' life and gauge live in their
// FighterInfo (currentLifePoints, currentGaugePoints), so what the game
// writes there is what the fight uses. Every round starts at full life
// (lifePoints) from the starting marks; the gauge carries over between rounds.
class Fight {
 public:
  static constexpr float kRoundIntroSeconds = 1.0f;  // fighters wait before each round
  static constexpr float kRoundOverSeconds = 1.5f;   // pause after a round is decided
  static constexpr float kBodyWidth = kFighterBodyWidth;  // closest two fighters can stand
  static constexpr float kWallMargin = 0.35f;        // closest a fighter gets to a wall
  static constexpr float kStartDistance = 3.0f;
  static constexpr float kChipShare = 0.1f;  // share of a blocked hit's damage that still lands
  static constexpr int kInputBufferSteps = 8;  // a press made while busy waits this long
  // What a fight can run with: every count of steps stays well inside int.
  static constexpr float kMinFps = 1;
  static constexpr float kMaxFps = 1000;
  static constexpr float kMaxRoundTime = 3600;  // seconds
  static constexpr int kMaxRoundsToWin = (FightSnapshot::kMaxRounds + 1) / 2;
  static constexpr float kMinStageWidth = 2 * kWallMargin + kStartDistance;

  // Null, with the reason in `error`, for a setup no fight can run with.
  static std::unique_ptr<Fight> Create(const FightSetup& setup, FightEvents events, std::string& error);

  ~Fight();
  Fight(const Fight&) = delete;
  Fight& operator=(const Fight&) = delete;

  // Queues input for player 1 or 2; read by the steps that follow. A computer
  // side ignores its queue.
  void PushInput(int player, const FightInput& input);

  // Advances one simulation step. The first step raises the game-begin event
  // and then reads the fighters' values. The step's other events are raised
  // at its end, in the order they happened; a listener may destroy the fight.
  void Step();

  // The whole state between two steps, and putting it back: the steps after a
  // Restore are those that followed the Save. Restoring into a fight not yet
  // begun takes the fighters' moves as they are without raising game begin.
  // False, leaving the fight as it was, for a snapshot naming a move this fight's fighters lack.
  FightSnapshot Save() const;
  bool Restore(const FightSnapshot& snapshot);
  std::uint64_t Hash() const { return Save().Hash(); }

  bool IsOver() const { return state_.phase == FightPhase::GameOver; }
  // 1 or 2 once the fight is over; 0 while running or for a drawn fight.
  int Winner() const { return state_.winner; }
  FighterInfo* WinnerCharacter() const;
  const std::vector<RoundResult>& Rounds() const { return rounds_; }
  FightState State() const;
  const FightSetup& Setup() const { return setup_; }
  // The most rounds a fight plays: enough for one side to win unless rounds are drawn.
  int MaxRounds() const { return 2 * setup_.roundsToWin - 1; }
  int RoundSteps() const { return roundSteps_; }
  // The computer of player 1 or 2, null for a human side.
  const ComputerOpponent* Computer(int player) const;

 private:
  // What a side fights with, fixed once the fight has begun.
  struct Side {
    FighterInfo* character = nullptr;
    bool isCpu = false;
    std::optional<ComputerOpponent> ai;
    std::vector<MoveInfo> moves;
    std::vector<BoundMove> bound;
    std::array<int, 8> moveOfButton{};  // index into moves, -1 when the button does nothing
  };
  using Fighter = FightSnapshot::Fighter;

  struct PendingEvent {
    enum class Kind { MoveStart, RoundEnd, GameEnd };
    Kind kind;
    int player;
    const MoveInfo* move;
    FighterInfo* winner;
    FighterInfo* loser;
  };

  explicit Fight(const FightSetup& setup, FightEvents events);
  bool Begin();
  void TakeMoves();
  void Dispatch();
  void StartRound();
  void FightingStep();
  void Frozen(int index);
  void AdvanceTimers(int index);
  void Act(int index, const FighterIntent& intent);
  void StartMove(int index, int move);
  void Move(Fighter& f, float dx);
  void KeepApart();
  bool HitLands(int attacker) const;
  void ApplyHit(int attacker, int defender, const MoveInfo& move, std::int16_t moveIndex);
  void EndRound(RoundEnding ending);
  void EndFight();
  FighterIntent HumanIntent(Fighter& f);
  FighterIntent ComputerIntent(int index);
  MovePhase PhaseOf(int index) const;
  FighterPerception Perceive(int index) const;
  const MoveInfo& MoveOf(int index) const { return sides_[index].moves[state_.fighters[index].move]; }
  float Gap() const;

  FightSetup setup_;
  FightEvents events_;
  std::array<Side, 2> sides_;
  int roundSteps_ = 0;
  // The state proper; the fighters' life and gauge are kept in their records
  // while the fight runs and copied in by Save.
  FightSnapshot state_;
  std::vector<RoundResult> rounds_;
  std::vector<PendingEvent> pending_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The setup of the coming fight from the hub: the configured fighters, stage,
// computer flags and selected difficulty, the rounds, timer and rate.
FightSetup FightSetupFromHub(std::uint64_t seed);

}  // namespace brawlnova
