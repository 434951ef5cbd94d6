#pragma once
#include <array>
#include <cstdint>
#include <deque>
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
#include "platform/random.h"

namespace brawlnova {

class FrameworkConfig;

// One entry of a player's input queue: a change of the held direction or a
// button press. Forward and Back are relative to the opponent.
struct FightInput {
  enum class Kind { Direction, Press };
  Kind kind = Kind::Direction;
  FightDirection direction = FightDirection::Neutral;
  ButtonPress button = ButtonPress::Button1;

  static FightInput Hold(FightDirection direction) { return {Kind::Direction, direction, ButtonPress::Button1}; }
  static FightInput Press(ButtonPress button) { return {Kind::Press, FightDirection::Neutral, button}; }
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

enum class FightPhase { NotStarted, RoundIntro, Fighting, RoundOver, GameOver };
enum class RoundEnding { KnockOut, TimeOver };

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

// A snapshot of the whole fight after the last step.
struct FightState {
  std::array<FighterState, 2> fighters;
  FightPhase phase = FightPhase::NotStarted;
  int round = 0;             // 1-based; 0 before the first step
  int timerSeconds = 0;      // seconds left in the round, rounded up
  int remainingSteps = 0;    // simulation steps left in the round
  int pauseSteps = 0;        // steps left of the round's intro or of the pause after it
  std::int64_t step = 0;     // steps run since the fight began
  float stageWidth = 0;
};

struct RoundResult {
  int round = 0;
  int winner = 0;  // 1 or 2; 0 for a drawn round
  RoundEnding ending = RoundEnding::KnockOut;
  std::array<float, 2> lifeLeft{};
  std::array<int, 2> lifePoints{};
  int steps = 0;  // fighting steps the round lasted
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
  static constexpr float kBodyWidth = 0.7f;          // closest two fighters can stand
  static constexpr float kWallMargin = 0.35f;        // closest a fighter gets to a wall
  static constexpr float kStartDistance = 3.0f;
  static constexpr float kHitPushback = 0.3f;
  static constexpr float kBlockPushback = 0.4f;
  static constexpr float kChipShare = 0.1f;  // share of a blocked hit's damage that still lands
  static constexpr int kInputBufferSteps = 8;  // a press made while busy waits this long
  // What a fight can run with: every count of steps stays well inside int.
  static constexpr float kMinFps = 1;
  static constexpr float kMaxFps = 1000;
  static constexpr float kMaxRoundTime = 3600;  // seconds
  static constexpr int kMaxRoundsToWin = 99;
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

  bool IsOver() const { return phase_ == FightPhase::GameOver; }
  // 1 or 2 once the fight is over; 0 while running or for a drawn fight.
  int Winner() const { return winner_; }
  FighterInfo* WinnerCharacter() const;
  const std::vector<RoundResult>& Rounds() const { return rounds_; }
  FightState State() const;
  const FightSetup& Setup() const { return setup_; }
  // The most rounds a fight plays: enough for one side to win unless rounds are drawn.
  int MaxRounds() const { return 2 * setup_.roundsToWin - 1; }
  int RoundSteps() const { return roundSteps_; }

 private:
  struct Fighter {
    FighterInfo* character = nullptr;
    bool isCpu = false;
    std::optional<ComputerOpponent> ai;
    std::vector<MoveInfo> moves;
    std::vector<BoundMove> bound;
    std::array<int, 8> moveOfButton{};  // index into moves, -1 when the button does nothing
    float forwardSpeed = 0;
    float backSpeed = 0;
    float x = 0;
    FightDirection held = FightDirection::Neutral;
    std::deque<FightInput> queue;
    std::optional<ButtonPress> buffered;
    int bufferedAge = 0;
    FighterAction action = FighterAction::Idle;
    int move = -1;
    int moveFrame = 0;
    bool moveHit = false;
    int stun = 0;
    int roundsWon = 0;
  };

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
  void Dispatch();
  void StartRound();
  void FightingStep();
  void AdvanceTimers(Fighter& f);
  void Act(int index, const FighterIntent& intent);
  void StartMove(int index, int move);
  void Move(Fighter& f, float dx);
  void KeepApart();
  bool HitLands(const Fighter& attacker) const;
  void ApplyHit(int attacker, int defender, const MoveInfo& move);
  void EndRound(RoundEnding ending);
  void EndFight();
  FighterIntent HumanIntent(Fighter& f);
  FighterIntent ComputerIntent(int index);
  MovePhase PhaseOf(const Fighter& f) const;
  FighterPerception Perceive(const Fighter& f) const;
  Fighter& Opponent(int index) { return fighters_[1 - index]; }
  float Distance() const;

  FightSetup setup_;
  FightEvents events_;
  Random random_;
  std::array<Fighter, 2> fighters_;
  FightPhase phase_ = FightPhase::NotStarted;
  int round_ = 0;
  int roundSteps_ = 0;
  int remainingSteps_ = 0;
  int pauseSteps_ = 0;
  std::int64_t step_ = 0;
  std::int64_t roundStartStep_ = 0;
  int winner_ = 0;
  std::vector<RoundResult> rounds_;
  std::vector<PendingEvent> pending_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  // What each fighter looked like at every recent step, for the computer's delayed view.
  static constexpr int kHistory = 256;
  std::array<std::array<FighterPerception, 2>, kHistory> history_{};
};

// The setup of the coming fight from the hub: the configured fighters, stage,
// computer flags and selected difficulty, the rounds, timer and rate.
FightSetup FightSetupFromHub(std::uint64_t seed);

}  // namespace brawlnova
