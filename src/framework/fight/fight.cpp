/*
 * Simulates a fight between two fighters in fixed steps, from the first round's intro to the end
 * of the game. Step drives the phases: FightingStep turns queued inputs or computer decisions into
 * actions, movement and hits, EndRound and EndFight settle the score, and Dispatch then tells the
 * listeners. What has to survive a rollback is kept in state_, including the random generator and
 * the computers' memory, but life and gauge live in the fighters' own records, so Save and Restore
 * carry those across. The moves are copied when the fight begins, and the state refers to them by
 * index.
 */
#include "framework/fight/fight.h"

#include <algorithm>
#include <cmath>

#include "framework/fight_hub.h"
#include "framework/framework_config.h"
#include "framework/services.h"

namespace brawlnova {

namespace {

constexpr int kButtonCount = 8;

// Rounds to the nearest step but never below one: 0.4 s at 60 steps per second is 24 steps, and
// 0.001 s is 1.
int StepsOf(float seconds, float fps) { return std::max(1, static_cast<int>(std::lround(seconds * fps))); }

// Start-up 5, active 3 and recovery 10 make 18 frames. At least one active frame is counted,
// matching PhaseOf, so the two must change together.
int TotalFrames(const MoveInfo& move) {
  return std::max(0, move.startUpFrames) + std::max(1, move.activeFrames) + std::max(0, move.recoveryFrames);
}

// A moves's own button when no earlier move took it; the moves left over take
// the free buttons in order, so configured moves that all carry the default
// button still get one each, and the combos keep Button6 and Button7.
void BindButtons(const std::vector<MoveInfo>& moves, std::array<int, kButtonCount>& moveOfButton,
                 std::vector<BoundMove>& bound) {
  // -1 marks a button without a move.
  moveOfButton.fill(-1);
  std::vector<bool> placed(moves.size(), false);
  // First pass: moves claim the first button of their own execution. For moves asking for buttons
  // 0, 0 and 1, the first and third are placed and the second waits for the next pass, which gives
  // it button 2.
  for (size_t i = 0; i < moves.size(); ++i) {
    if (moves[i].buttonExecution.empty()) continue;
    const int button = static_cast<int>(moves[i].buttonExecution[0]);
    if (button >= 0 && button < kButtonCount && moveOfButton[button] < 0) {
      moveOfButton[button] = static_cast<int>(i);
      placed[i] = true;
    }
  }
  // With all eight buttons taken, a move left over stays unbound and cannot be started by a press.
  for (size_t i = 0; i < moves.size(); ++i) {
    if (placed[i]) continue;
    for (int button = 0; button < kButtonCount; ++button) {
      if (moveOfButton[button] < 0) {
        moveOfButton[button] = static_cast<int>(i);
        break;
      }
    }
  }
  bound.clear();
  for (int button = 0; button < kButtonCount; ++button) {
    // These pointers aim into the caller's vector, so the binding has to be redone whenever that
    // vector is replaced or resized.
    if (moveOfButton[button] >= 0) bound.push_back({static_cast<ButtonPress>(button), &moves[moveOfButton[button]]});
  }
}

// A fighter without life points counts as 0, which avoids a division by zero.
float LifeRatio(const FighterInfo& c) {
  return c.lifePoints > 0 ? c.currentLifePoints / static_cast<float>(c.lifePoints) : 0.0f;
}

}  // namespace

// Checks the setup and returns null with a message for the first rule it breaks. The range tests
// are negated so NaN is refused too.
std::unique_ptr<Fight> Fight::Create(const FightSetup& setup, FightEvents events, std::string& error) {
  const FighterInfo* p1 = setup.players[0].character;
  const FighterInfo* p2 = setup.players[1].character;
  if (!p1 || !p2) {
    error = "a fight needs a fighter on each side";
  } else if (p1 == p2) {
    // Life and gauge are stored in the fighter's record, so one record on both sides would make
    // them share a single life bar.
    error = "a fighter cannot fight itself; give each side its own fighter";
  } else if (!(setup.fps >= kMinFps && setup.fps <= kMaxFps)) {
    error = "the simulation rate must be from 1 to 1000 steps per second";
  } else if (setup.roundsToWin < 1 || setup.roundsToWin > kMaxRoundsToWin) {
    error = "a fight needs from 1 to " + std::to_string(kMaxRoundsToWin) + " rounds to win";
  } else if (!(setup.roundTime > 0 && setup.roundTime <= kMaxRoundTime)) {
    error = "the round time must be more than 0 and at most 3600 seconds";
  } else if (!(setup.stageWidth >= kMinStageWidth)) {
    error = "the stage is too narrow for two fighters";
  } else {
    return std::unique_ptr<Fight>(new Fight(setup, std::move(events)));
  }
  return nullptr;
}

// Only prepares the sides. The game begin listener and the first round wait for the first call of
// Step.
Fight::Fight(const FightSetup& setup, FightEvents events) : setup_(setup), events_(std::move(events)) {
  roundSteps_ = StepsOf(setup.roundTime, setup.fps);
  state_.random.state = setup.seed;
  for (int i = 0; i < 2; ++i) {
    sides_[i].character = setup.players[i].character;
    sides_[i].isCpu = setup.players[i].isCpu;
    sides_[i].moveOfButton.fill(-1);
    if (sides_[i].isCpu) sides_[i].ai.emplace(setup.players[i].difficulty, setup.fps);
  }
  // Room is set aside up front so that ordinary steps need not allocate for results and events.
  rounds_.reserve(FightSnapshot::kMaxRounds);
  pending_.reserve(8);
}

// Null before the fight has ended and after a draw.
FighterInfo* Fight::WinnerCharacter() const {
  return state_.winner ? sides_[state_.winner - 1].character : nullptr;
}

// Null for a human side and for a player number other than 1 or 2.
const ComputerOpponent* Fight::Computer(int player) const {
  if (player != 1 && player != 2) return nullptr;
  const auto& ai = sides_[player - 1].ai;
  return ai ? &*ai : nullptr;
}

// The input waits in the player's queue until a later Step reads it. Input for a computer side or
// an unknown player is ignored.
void Fight::PushInput(int player, const FightInput& input) {
  if (player != 1 && player != 2) return;
  if (!sides_[player - 1].isCpu) state_.fighters[player - 1].queue.push(input);
}

// Begin and Dispatch hold their own share of this flag, so they can still read it after a listener
// has destroyed the fight.
Fight::~Fight() { *alive_ = false; }

// Copies both move lists and binds their buttons. Move indices in the state and pointers in events
// and views refer to these copies, so replacing them in mid-fight would invalidate both.
void Fight::TakeMoves() {
  for (int i = 0; i < 2; ++i) {
    Side& side = sides_[i];
    const FighterInfo& c = *side.character;
    side.moves = c.moves.empty() ? std::vector<MoveInfo>{} : c.moves[0].attackMoves;
    BindButtons(side.moves, side.moveOfButton, side.bound);
  }
}

// Runs once, from the first Step. False means the listener destroyed the fight, and then the
// caller must not touch a member.
bool Fight::Begin() {
  const std::shared_ptr<bool> alive = alive_;
  if (const auto hook = events_.onGameBegin) hook(*sides_[0].character, *sides_[1].character, setup_.stage);
  if (!*alive) return false;
  // The values the game wrote at game begin are the ones this fight uses.
  TakeMoves();
  for (int i = 0; i < 2; ++i) {
    FighterInfo& c = *sides_[i].character;
    Fighter& f = state_.fighters[i];
    // A negative speed would make a fighter walk the wrong way, so it becomes 0.
    f.forwardSpeed = std::max(0.0f, c.physics.moveForwardSpeed);
    f.backSpeed = std::max(0.0f, c.physics.moveBackSpeed);
    // The gauge is brought into range here but not reset by StartRound, so it carries over from
    // round to round. Life is refilled each round.
    c.currentGaugePoints = std::clamp(c.currentGaugePoints, 0.0f, static_cast<float>(std::max(0, c.maxGaugePoints)));
    f.roundsWon = 0;
  }
  StartRound();
  return true;
}

void Fight::StartRound() {
  ++state_.round;
  // The round's first step is the next one. Begin runs before Step counts up, so the first round
  // starts at step 1; a later round set up during step 900 starts at step 901. History older than
  // this belongs to the previous round.
  state_.roundStartStep = state_.step + 1;
  state_.phase = FightPhase::RoundIntro;
  state_.pauseSteps = StepsOf(kRoundIntroSeconds, setup_.fps);
  // The clock is full here and is not touched during the intro.
  state_.remainingSteps = roundSteps_;
  state_.hitStop = 0;
  const float centre = setup_.stageWidth / 2;
  for (int i = 0; i < 2; ++i) {
    Fighter& f = state_.fighters[i];
    sides_[i].character->currentLifePoints = static_cast<float>(sides_[i].character->lifePoints);
    // Both at their marks, whatever the last round left them doing.
    f.x = centre + (i == 0 ? -1.0f : 1.0f) * kStartDistance / 2;
    f.action = FighterAction::Idle;
    f.move = -1;
    f.moveFrame = 0;
    f.moveHit = false;
    f.stun = 0;
    f.buffered = -1;
    f.bufferedAge = 0;
    // A direction still held goes on being held; the intro drops the presses queued.
    f.held = sides_[i].isCpu ? FightDirection::Neutral : f.held;
    f.ai = ComputerMemory{};
  }
}

// Advances one step. After Begin it goes on into the switch, so the first call already uses up one
// step of the intro. Once the game is over, calls change nothing and raise no events.
void Fight::Step() {
  if (state_.phase == FightPhase::GameOver) return;
  if (state_.phase == FightPhase::NotStarted && !Begin()) return;
  ++state_.step;
  switch (state_.phase) {
    case FightPhase::RoundIntro:
    case FightPhase::RoundOver:
      // A blow that ends the round leaves its freeze running, which is counted down here during
      // the pause.
      if (state_.hitStop > 0) --state_.hitStop;
      // Nobody acts during the pauses: presses typed meanwhile are dropped, directions kept.
      for (Fighter& f : state_.fighters) {
        while (!f.queue.empty()) {
          const FightInput input = f.queue.pop();
          if (input.kind == FightInput::Kind::Direction) f.held = input.direction;
        }
      }
      // A pause of N steps ends in its Nth step, and the new phase is first played in the step
      // after. For a phase change in step 120 and a reaction of 24 steps, nextDecision becomes
      // 145.
      if (--state_.pauseSteps <= 0) {
        if (state_.phase == FightPhase::RoundIntro) {
          state_.phase = FightPhase::Fighting;
          // The computers act from "Fight!" on, each after its own reaction time.
          for (int i = 0; i < 2; ++i) {
            if (sides_[i].ai) state_.fighters[i].ai.nextDecision = state_.step + 1 + sides_[i].ai->ReactionSteps();
          }
        } else {
          StartRound();
        }
      }
      break;
    case FightPhase::Fighting: FightingStep(); break;
    default: break;
  }
  // A ring of the latest end-of-step views, indexed by step modulo its size; a delay reaching back
  // further than that size would read a newer entry. It is written before the listeners run.
  auto& seen = state_.history[static_cast<size_t>(state_.step % FightSnapshot::kHistory)];
  for (int i = 0; i < 2; ++i) seen[i] = Perceive(i);
  // Must stay last, since a listener may destroy the fight.
  Dispatch();
}

void Fight::Dispatch() {
  if (pending_.empty()) return;
  std::vector<PendingEvent> events;
  // The events are moved out first, so a listener that calls Restore, which clears pending_, or
  // causes new events does not disturb the list being walked. New events wait for a later
  // Dispatch.
  events.swap(pending_);
  // A listener may end the fight (the game leaves the fight screen at game end):
  // each hook is copied before it runs and nothing of the fight is touched once it is gone.
  const std::shared_ptr<bool> alive = alive_;
  for (const PendingEvent& e : events) {
    if (!*alive) return;
    switch (e.kind) {
      case PendingEvent::Kind::MoveStart:
        if (const auto hook = events_.onMoveStart) hook(e.player, *e.move);
        break;
      case PendingEvent::Kind::RoundEnd:
        if (const auto hook = events_.onRoundEnd) hook(e.winner, e.loser);
        break;
      case PendingEvent::Kind::GameEnd:
        if (const auto hook = events_.onGameEnd) hook(e.winner, e.loser);
        break;
    }
  }
  if (*alive && pending_.empty()) {
    events.clear();
    pending_.swap(events);  // keeps the storage for the next events
  }
}

// One step of play: timers, decisions, actions, stuns, movement, separation, hits and clock, in
// that order. The order is part of the result; moving a stage changes who can act or hit in a
// given step.
void Fight::FightingStep() {
  if (state_.hitStop > 0) {
    // The freeze after a hit: nothing moves and the clock stands; presses wait in the buffer.
    --state_.hitStop;
    for (int i = 0; i < 2; ++i) Frozen(i);
  } else {
    // Timers come before the decisions, so a fighter whose move has just run out can act in the
    // same step.
    for (int i = 0; i < 2; ++i) AdvanceTimers(i);
    // Both decisions are made before either is carried out, so neither side sees the other's
    // choice for this step. The braced list is evaluated left to right, which fixes the order in
    // which two computers draw from the shared generator.
    const std::array<FighterIntent, 2> intents{
        sides_[0].isCpu ? ComputerIntent(0) : HumanIntent(state_.fighters[0]),
        sides_[1].isCpu ? ComputerIntent(1) : HumanIntent(state_.fighters[1])};
    for (int i = 0; i < 2; ++i) Act(i, intents[i]);
    // A stun of N steps keeps the fighter from acting in the N steps after the hit.
    for (Fighter& f : state_.fighters) {
      // Hits land later in the step than this countdown. A stun of 2 from a hit in step 10
      // therefore blocks the next two unfrozen steps, and the fighter acts again in the third.
      if (f.stun > 0 && --f.stun == 0) f.action = FighterAction::Idle;
    }

    for (int i = 0; i < 2; ++i) {
      Fighter& f = state_.fighters[i];
      const float toward = f.x <= state_.fighters[1 - i].x ? 1.0f : -1.0f;
      // A lunging move carries the attacker forward until its hit is over.
      if (f.action == FighterAction::Attacking && PhaseOf(i) != MovePhase::Recovery && MoveOf(i).advance > 0) {
        const MoveInfo& move = MoveOf(i);
        // The advance is shared evenly over the start-up and active frames: 1.2 units with 4 and 2
        // frames is 0.2 per step for 6 steps. StartMove sets frame 1 before this line runs, so the
        // first frame moves too.
        Move(f, toward * move.advance / static_cast<float>(std::max(1, move.startUpFrames + std::max(1, move.activeFrames))));
      }
      if (f.action != FighterAction::Walking) continue;
      // Walking speeds are in units per second, hence the division by the step rate.
      if (f.held == FightDirection::Forward) Move(f, toward * f.forwardSpeed / setup_.fps);
      if (f.held == FightDirection::Back) Move(f, -toward * f.backSpeed / setup_.fps);
    }
    // Separation waits until both have moved, so the gap judged below is the final one.
    KeepApart();

    // Both hits are judged on the positions before either lands, so two attacks can trade.
    const MoveInfo* first = HitLands(0) ? &MoveOf(0) : nullptr;
    const MoveInfo* second = HitLands(1) ? &MoveOf(1) : nullptr;
    // The indices are saved because the first hit may set the other fighter's move to -1 before
    // the second is applied.
    const std::int16_t firstMove = state_.fighters[0].move, secondMove = state_.fighters[1].move;
    if (first) ApplyHit(0, 1, *first, firstMove);
    if (second) ApplyHit(1, 0, *second, secondMove);
    // Not reached in frozen steps, so a freeze does not shorten the round.
    --state_.remainingSteps;
  }

  // Life read here, so a life the game set to 0 between steps also knocks out.
  if (sides_[0].character->currentLifePoints <= 0 || sides_[1].character->currentLifePoints <= 0) {
    EndRound(RoundEnding::KnockOut);
  } else if (state_.remainingSteps <= 0) {
    EndRound(RoundEnding::TimeOver);
  }
}

// Keeps a human's input alive during a freeze. One press at most is taken per step; it replaces an
// earlier buffered one and does not age until play goes on.
void Fight::Frozen(int index) {
  if (sides_[index].isCpu) return;
  Fighter& f = state_.fighters[index];
  while (!f.queue.empty()) {
    const FightInput input = f.queue.pop();
    if (input.kind == FightInput::Kind::Direction) {
      f.held = input.direction;
      continue;
    }
    f.buffered = static_cast<std::int8_t>(input.button);
    f.bufferedAge = 0;
    break;
  }
}

// Frames run from 1 to the total. For a move of 18 frames, reaching 19 ends it and frees the
// fighter.
void Fight::AdvanceTimers(int index) {
  Fighter& f = state_.fighters[index];
  if (f.action == FighterAction::Attacking && ++f.moveFrame > TotalFrames(MoveOf(index))) {
    f.action = FighterAction::Idle;
    f.move = -1;
    f.moveFrame = 0;
  }
}

FighterIntent Fight::HumanIntent(Fighter& f) {
  // Direction changes apply in order up to the first press, which is taken;
  // presses after it wait for the following steps.
  FighterIntent intent;
  while (!f.queue.empty()) {
    const FightInput input = f.queue.pop();
    if (input.kind == FightInput::Kind::Direction) {
      f.held = input.direction;
      continue;
    }
    f.buffered = static_cast<std::int8_t>(input.button);
    f.bufferedAge = 0;
    break;
  }
  intent.direction = f.held;
  // A press that could not be used is offered again in later steps. The age is tested after the
  // press is handed out, so with a limit of 2 it would be offered in 3 steps and then dropped.
  if (f.buffered >= 0) {
    intent.press = static_cast<ButtonPress>(f.buffered);
    if (++f.bufferedAge > kInputBufferSteps) f.buffered = -1;
  }
  return intent;
}

FighterIntent Fight::ComputerIntent(int index) {
  Fighter& f = state_.fighters[index];
  const ComputerOpponent& ai = *sides_[index].ai;
  ComputerView view;
  view.step = state_.step;
  view.free = f.action != FighterAction::Attacking && f.stun == 0;
  view.action = f.action;
  const Fighter& other = state_.fighters[1 - index];
  // When stunned by an opponent still in a move, the computer learns how long that move lasts: at
  // frame 7 of 18, 11 frames are left.
  if ((f.action == FighterAction::HitStun || f.action == FighterAction::BlockStun) && other.move >= 0) {
    view.strikerFramesLeft = std::max(0, TotalFrames(MoveOf(1 - index)) - other.moveFrame);
  }
  view.x = f.x;
  view.walkSpeed = f.forwardSpeed / setup_.fps;
  view.gauge = sides_[index].character->currentGaugePoints;
  view.moves = &sides_[index].bound;
  // The opponent as it was a reaction time ago, but never from before this round.
  const std::int64_t seen = std::max(state_.step - ai.ReactionSteps(), state_.roundStartStep);
  // The freshest view is the end of the last step, which is also how things stand now.
  const auto at = [&](std::int64_t when) {
    // This step's own history entry is not written yet, so the newest usable one is step - 1. At
    // step 200 a reaction of 24 steps reads step 176, and a reaction of 0 reads step 199. Without
    // an entry from this round the present state is used.
    when = std::min(when, state_.step - 1);
    return when >= state_.roundStartStep ? state_.history[static_cast<size_t>(when % FightSnapshot::kHistory)][1 - index]
                                         : Perceive(1 - index);
  };
  view.opponent = at(seen);
  view.opponentPlace = at(std::max(state_.step - ai.PlaceSteps(), state_.roundStartStep));
  // The memory and the generator passed here are part of state_, so a restored fight resumes with
  // both as they were.
  return ai.Decide(view, f.ai, state_.random);
}

// Carries out a decision for a fighter who is free to act. During an attack or a stun even the
// held direction from the intent is left alone.
void Fight::Act(int index, const FighterIntent& intent) {
  Fighter& f = state_.fighters[index];
  if (f.action == FighterAction::Attacking || f.stun > 0) return;  // a human's press stays buffered
  f.held = intent.direction;
  if (intent.press) {
    // Cleared before the move is looked up, so a press that leads to nothing is used up and not
    // tried again.
    f.buffered = -1;
    const int button = static_cast<int>(*intent.press);
    const Side& side = sides_[index];
    const int move = button >= 0 && button < kButtonCount ? side.moveOfButton[button] : -1;
    // A press without a move, or a special the gauge cannot pay for, does nothing.
    if (move >= 0 && static_cast<float>(side.moves[move].gaugeUsage) <= side.character->currentGaugePoints) {
      StartMove(index, move);
      return;
    }
  }
  // Also reached after a press that did nothing, so the direction still counts in that step.
  switch (f.held) {
    case FightDirection::Forward:
    case FightDirection::Back: f.action = FighterAction::Walking; break;
    case FightDirection::Guard: f.action = FighterAction::Guarding; break;
    case FightDirection::Neutral: f.action = FighterAction::Idle; break;
  }
}

// The caller has checked that the gauge covers the cost. A negative cost is taken as 0, so it
// cannot fill the gauge.
void Fight::StartMove(int index, int move) {
  Fighter& f = state_.fighters[index];
  const MoveInfo& info = sides_[index].moves[move];
  sides_[index].character->currentGaugePoints -= static_cast<float>(std::max(0, info.gaugeUsage));
  f.action = FighterAction::Attacking;
  f.move = static_cast<std::int16_t>(move);
  // Frame 1 is the first start-up frame, and 0 is the value without a move.
  f.moveFrame = 1;
  f.moveHit = false;
  pending_.push_back({PendingEvent::Kind::MoveStart, index + 1, &info, nullptr, nullptr});
}

// The sole limit on a step sideways is the walls; overlap with the other fighter is left to
// KeepApart.
void Fight::Move(Fighter& f, float dx) {
  f.x = std::clamp(f.x + dx, kWallMargin, setup_.stageWidth - kWallMargin);
}

void Fight::KeepApart() {
  auto& fs = state_.fighters;
  Fighter& left = fs[0].x <= fs[1].x ? fs[0] : fs[1];
  Fighter& right = &left == &fs[0] ? fs[1] : fs[0];
  const float overlap = kBodyWidth - (right.x - left.x);
  if (overlap <= 0) return;
  left.x -= overlap / 2;
  right.x += overlap / 2;
  // Against a wall the other fighter gives way.
  if (left.x < kWallMargin) {
    left.x = kWallMargin;
    right.x = left.x + kBodyWidth;
  } else if (right.x > setup_.stageWidth - kWallMargin) {
    right.x = setup_.stageWidth - kWallMargin;
    left.x = right.x - kBodyWidth;
  }
}

// The free space between the bodies, not between their centres; 0 when they touch. Move ranges are
// compared with this.
float Fight::Gap() const {
  return std::max(0.0f, std::fabs(state_.fighters[0].x - state_.fighters[1].x) - kBodyWidth);
}

// With 5 start-up and 3 active frames, frames 1 to 5 are start-up, 6 to 8 active, and recovery
// begins at 9.
MovePhase Fight::PhaseOf(int index) const {
  const Fighter& f = state_.fighters[index];
  if (f.action != FighterAction::Attacking) return MovePhase::None;
  const MoveInfo& move = MoveOf(index);
  if (f.moveFrame <= move.startUpFrames) return MovePhase::StartUp;
  if (f.moveFrame <= move.startUpFrames + std::max(1, move.activeFrames)) return MovePhase::Active;
  return MovePhase::Recovery;
}

// moveHit limits a move to one hit, although it may be active and in reach for several steps. A
// gap equal to the range still hits.
bool Fight::HitLands(int attacker) const {
  return !state_.fighters[attacker].moveHit && PhaseOf(attacker) == MovePhase::Active &&
         Gap() <= MoveOf(attacker).range;
}

// Applies one hit: damage, stun, gauge, freeze, the hit record and the push. The move and its
// index are passed in because, in a trade, the attacker's own state may already have been reset by
// the other hit.
void Fight::ApplyHit(int attackerIndex, int defenderIndex, const MoveInfo& move, std::int16_t moveIndex) {
  Fighter& attacker = state_.fighters[attackerIndex];
  Fighter& defender = state_.fighters[defenderIndex];
  attacker.moveHit = true;
  // A fighter still reeling from a blocked hit keeps blocking, unless the move goes through guards.
  const bool blocked = move.guardable && (defender.action == FighterAction::Guarding ||
                                          defender.action == FighterAction::BlockStun);
  // The defender gains half of what the attacker does, and a block halves both: a gain of 8 gives
  // 8 and 4 on a hit, 4 and 2 on a block.
  float attackerGain = move.gaugeGain, defenderGain = move.gaugeGain / 2;
  // A blocked hit still chips a little, so holding guard for a whole round does not pay.
  const float damage = static_cast<float>(std::max(0, move.damage)) * (blocked ? kChipShare : 1.0f);
  FighterInfo& hurt = *sides_[defenderIndex].character;
  hurt.currentLifePoints = std::max(0.0f, hurt.currentLifePoints - damage);
  if (blocked) {
    attackerGain /= 2;
    defenderGain /= 2;
    defender.action = FighterAction::BlockStun;
    // Kept between 1 and 1000, which fits the 16-bit field and leaves no hit without a stun.
    defender.stun = static_cast<std::int16_t>(std::clamp(move.blockStunFrames, 1, 1000));
  } else {
    // A hit cuts short whatever the defender was doing.
    defender.action = FighterAction::HitStun;
    // Dropping the move ends the defender's attack, so it cannot hit in a later step.
    defender.move = -1;
    defender.moveFrame = 0;
    defender.stun = static_cast<std::int16_t>(std::clamp(move.hitStunFrames, 1, 1000));
  }
  for (auto [side, gain] : {std::pair{&sides_[attackerIndex], attackerGain}, std::pair{&sides_[defenderIndex], defenderGain}}) {
    FighterInfo& c = *side->character;
    c.currentGaugePoints = std::min(c.currentGaugePoints + gain, static_cast<float>(std::max(0, c.maxGaugePoints)));
  }
  // Both freeze a moment on the hit, less on a block.
  const int stop = std::clamp(move.hitStopFrames, 0, 1000);
  // Play only gets here with no freeze running, so the maximum matters when both hit in one step:
  // the longer freeze counts. Half of an odd number rounds down, 5 to 2.
  state_.hitStop = std::max(state_.hitStop, blocked ? stop / 2 : stop);

  const float away = defender.x >= attacker.x ? 1.0f : -1.0f;
  FightSnapshot::Hit& hit = state_.lastHit;
  hit.step = state_.step;
  hit.attacker = static_cast<std::int8_t>(attackerIndex + 1);
  hit.move = moveIndex;
  hit.blocked = blocked;
  // The point of contact is the edge of the defender's body that faces the attacker.
  hit.x = defender.x - away * kBodyWidth / 2;
  hit.height = std::clamp(move.hitHeight, 0.0f, 1.0f);

  // Push the defender away; at a wall the attacker is pushed back instead. Both stay in the stage.
  const float push = std::max(0.0f, blocked ? move.pushBackOnBlock : move.pushBackOnHit);
  const float before = defender.x;
  Move(defender, away * push);
  // The part of the push that the wall swallowed. A push of 1 with 0.3 of room moves the defender
  // 0.3 and the attacker 0.7 the other way.
  const float rest = push - std::fabs(defender.x - before);
  if (rest > 0) Move(attacker, -away * rest);
}

// Scores the round, queues its event and either starts the pause or ends the fight.
void Fight::EndRound(RoundEnding ending) {
  RoundResult result;
  result.round = state_.round;
  result.ending = ending;
  // Counts the steps taken off the clock, so freezes and the intro are not included.
  result.steps = roundSteps_ - state_.remainingSteps;
  for (int i = 0; i < 2; ++i) {
    result.lifeLeft[i] = sides_[i].character->currentLifePoints;
    result.lifePoints[i] = sides_[i].character->lifePoints;
  }
  const float first = LifeRatio(*sides_[0].character), second = LifeRatio(*sides_[1].character);
  // Compares shares of life, not points: 280 of 800 (0.35) beats 300 of 1000 (0.3). Equal shares,
  // such as a double knock-out, are a draw, and neither side is credited with a round.
  result.winner = first > second ? 1 : second > first ? 2 : 0;
  // Restore rebuilds rounds_ from this array, so both must receive the same result.
  if (state_.roundCount < FightSnapshot::kMaxRounds) state_.rounds[state_.roundCount++] = result;
  rounds_.push_back(result);
  if (result.winner) ++state_.fighters[result.winner - 1].roundsWon;

  state_.phase = FightPhase::RoundOver;
  state_.pauseSteps = StepsOf(kRoundOverSeconds, setup_.fps);
  FighterInfo* winner = result.winner ? sides_[result.winner - 1].character : nullptr;
  // Winner 1 gives index 1 and winner 2 gives index 0, the other side in both cases.
  FighterInfo* loser = result.winner ? sides_[2 - result.winner].character : nullptr;
  pending_.push_back({PendingEvent::Kind::RoundEnd, 0, nullptr, winner, loser});

  const bool decided = std::any_of(state_.fighters.begin(), state_.fighters.end(),
                                   [this](const Fighter& f) { return f.roundsWon >= setup_.roundsToWin; });
  // The cap on rounds ends a fight that draws would otherwise prolong. EndFight replaces the
  // RoundOver phase set above, and its event follows the round's.
  if (decided || state_.round >= MaxRounds()) EndFight();
}

// Equal rounds won, possible when the cap on rounds is reached, leave winner at 0 and both
// pointers in the event null.
void Fight::EndFight() {
  const int first = state_.fighters[0].roundsWon, second = state_.fighters[1].roundsWon;
  state_.winner = static_cast<std::int16_t>(first > second ? 1 : second > first ? 2 : 0);
  state_.phase = FightPhase::GameOver;
  FighterInfo* winner = WinnerCharacter();
  FighterInfo* loser = state_.winner ? sides_[2 - state_.winner].character : nullptr;
  pending_.push_back({PendingEvent::Kind::GameEnd, 0, nullptr, winner, loser});
}

// Describes what a fighter looks like from outside, for the history and for the computer opponent.
// Without a move, the move fields keep their defaults.
FighterPerception Fight::Perceive(int index) const {
  const Fighter& f = state_.fighters[index];
  FighterPerception seen;
  seen.x = f.x;
  // Its step since the last one; a round's first step jumps to the marks and counts as still.
  if (state_.step > state_.roundStartStep) {
    seen.vx = f.x - state_.history[static_cast<size_t>((state_.step - 1) % FightSnapshot::kHistory)][index].x;
  }
  seen.action = f.action;
  seen.movePhase = PhaseOf(index);
  if (f.move >= 0) {
    seen.moveRange = MoveOf(index).range;
    seen.guardable = MoveOf(index).guardable;
    seen.framesLeft = static_cast<std::int16_t>(std::clamp(TotalFrames(MoveOf(index)) - f.moveFrame, 0, 30000));
    // Capped at 127 to fit the signed 8-bit field.
    seen.move = static_cast<std::int8_t>(std::min<int>(f.move, 127));
  }
  return seen;
}

// Life and gauge are read from the fighters' records, because the fight does not keep those fields
// of state_ up to date while it plays.
FightSnapshot Fight::Save() const {
  FightSnapshot snapshot = state_;
  for (int i = 0; i < 2; ++i) {
    const FighterInfo& c = *sides_[i].character;
    FightSnapshot::Fighter& f = snapshot.fighters[i];
    f.life = c.currentLifePoints;
    f.lifePoints = c.lifePoints;
    f.gauge = c.currentGaugePoints;
    f.maxGauge = c.maxGaugePoints;
  }
  return snapshot;
}

// Puts the fight back to a saved state. False means that a move index does not fit this fight's
// moves; this is checked on both sides before the state or the records are changed.
bool Fight::Restore(const FightSnapshot& snapshot) {
  // A fight that has not begun has no moves yet, and the snapshot's indices need them. The game
  // begin listener is not called on this path.
  if (state_.phase == FightPhase::NotStarted && snapshot.phase != FightPhase::NotStarted) TakeMoves();
  for (int i = 0; i < 2; ++i) {
    const FightSnapshot::Fighter& f = snapshot.fighters[i];
    if (f.move >= static_cast<int>(sides_[i].moves.size())) return false;
    if (snapshot.lastHit.attacker == i + 1 && snapshot.lastHit.move >= static_cast<int>(sides_[i].moves.size())) {
      return false;
    }
  }
  state_ = snapshot;
  for (int i = 0; i < 2; ++i) {
    FighterInfo& c = *sides_[i].character;
    c.currentLifePoints = snapshot.fighters[i].life;
    c.lifePoints = snapshot.fighters[i].lifePoints;
    c.currentGaugePoints = snapshot.fighters[i].gauge;
    c.maxGaugePoints = snapshot.fighters[i].maxGauge;
  }
  rounds_.assign(state_.rounds.begin(), state_.rounds.begin() + state_.roundCount);
  // Events still waiting belong to the state being left and must not reach the listeners.
  pending_.clear();
  return true;
}

// Builds a view for display and reporting. It holds pointers to the fighters and to the fight's
// own move copies, so the move pointers must not outlive the fight.
FightState Fight::State() const {
  FightState state;
  state.phase = state_.phase;
  state.round = state_.round;
  state.remainingSteps = state_.remainingSteps;
  // At game over the pause set by EndRound is still stored, so it is reported as 0 outside the two
  // pause phases.
  state.pauseSteps =
      state_.phase == FightPhase::RoundIntro || state_.phase == FightPhase::RoundOver ? state_.pauseSteps : 0;
  state.hitStopSteps = state_.hitStop;
  // Rounded up so the timer shows 0 only when no step is left: at 60 steps per second, 61
  // remaining steps show 2 and 1 step shows 1.
  state.timerSeconds = static_cast<int>(std::ceil(static_cast<float>(state_.remainingSteps) / setup_.fps));
  state.step = state_.step;
  state.stageWidth = setup_.stageWidth;
  for (int i = 0; i < 2; ++i) {
    const Fighter& f = state_.fighters[i];
    const Side& side = sides_[i];
    FighterState& s = state.fighters[i];
    s.character = side.character;
    s.x = f.x;
    s.facing = f.x <= state_.fighters[1 - i].x ? 1 : -1;
    s.life = side.character->currentLifePoints;
    s.lifePoints = side.character->lifePoints;
    s.gauge = side.character->currentGaugePoints;
    s.maxGauge = side.character->maxGaugePoints;
    s.action = f.action;
    s.move = f.move >= 0 ? &side.moves[f.move] : nullptr;
    for (int b = 0; b < kButtonCount; ++b) {
      // A move that got no button leaves moveButton at its default.
      if (f.move >= 0 && side.moveOfButton[b] == f.move) s.moveButton = static_cast<ButtonPress>(b);
    }
    s.movePhase = PhaseOf(i);
    s.moveFrame = f.moveFrame;
    s.roundsWon = f.roundsWon;
  }
  const FightSnapshot::Hit& hit = state_.lastHit;
  state.lastHit.step = hit.step;
  state.lastHit.attacker = hit.attacker;
  // Attacker 0 means that there is no hit to report, so it must be tested before being used as an
  // index.
  state.lastHit.move = hit.attacker && hit.move >= 0 ? &sides_[hit.attacker - 1].moves[hit.move] : nullptr;
  state.lastHit.blocked = hit.blocked;
  state.lastHit.x = hit.x;
  state.lastHit.height = hit.height;
  return state;
}

// Gathers the choices made in the shared configuration without checking them; a missing fighter is
// reported by Fight::Create. Without a selected stage the default width stays. Both sides get the
// same difficulty, which matters only for a computer side.
FightSetup FightSetupFromHub(std::uint64_t seed) {
  const FrameworkConfig& config = Config();
  FightSetup setup;
  setup.players[0].character = config.player1Character;
  setup.players[1].character = config.player2Character;
  for (int i = 0; i < 2; ++i) {
    setup.players[i].isCpu = FightHub::GetCPU(i + 1);
    if (config.aiOptions.selectedDifficulty) setup.players[i].difficulty = *config.aiOptions.selectedDifficulty;
  }
  setup.stage = config.selectedStage;
  if (config.selectedStage) setup.stageWidth = config.selectedStage->width;
  setup.fps = config.fps;
  setup.roundsToWin = config.roundsToWin;
  setup.roundTime = config.roundTime;
  setup.seed = seed;
  return setup;
}

}  // namespace brawlnova
