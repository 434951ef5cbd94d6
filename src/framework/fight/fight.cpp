/*
 * Runs a two-player fight one simulation step at a time. The first step raises the game-begin hook
 * and only then reads the fighters' values, so the hook can still change them. A fighting step
 * ends old moves, gathers both sides' intents, acts on them, walks, separates the bodies, lands
 * hits and checks for the end of the round. Life and gauge are kept in the FighterInfo objects,
 * which the fight points to and does not own. Events wait in pending_ and are raised last, because
 * a listener may destroy the fight.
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

int StepsOf(float seconds, float fps) { return std::max(1, static_cast<int>(std::lround(seconds * fps))); }

// The active part counts as at least one frame, as it does in PhaseOf: 5 start-up, 0 active and 10
// recovery frames make 16.
int TotalFrames(const MoveInfo& move) {
  return std::max(0, move.startUpFrames) + std::max(1, move.activeFrames) + std::max(0, move.recoveryFrames);
}

// A moves's own button when no earlier move took it; the moves left over take
// the free buttons in order, so configured moves that all carry the default
// button still get one each, and the combos keep Button6 and Button7.
void BindButtons(const std::vector<MoveInfo>& moves, std::array<int, kButtonCount>& moveOfButton,
                 std::vector<BoundMove>& bound) {
  moveOfButton.fill(-1);
  std::vector<bool> placed(moves.size(), false);
  for (size_t i = 0; i < moves.size(); ++i) {
    if (moves[i].buttonExecution.empty()) continue;
    const int button = static_cast<int>(moves[i].buttonExecution[0]);
    // A button that is out of range or already taken leaves the move for the second pass. With
    // three moves all on button value 0, the first gets 0 here and the others get 1 and 2 below.
    if (button >= 0 && button < kButtonCount && moveOfButton[button] < 0) {
      moveOfButton[button] = static_cast<int>(i);
      placed[i] = true;
    }
  }
  for (size_t i = 0; i < moves.size(); ++i) {
    if (placed[i]) continue;
    // When all eight buttons are taken the move stays unbound and cannot be played.
    for (int button = 0; button < kButtonCount; ++button) {
      if (moveOfButton[button] < 0) {
        moveOfButton[button] = static_cast<int>(i);
        break;
      }
    }
  }
  bound.clear();
  for (int button = 0; button < kButtonCount; ++button) {
    // The entries point into `moves`, so that vector must not change while `bound` is in use.
    if (moveOfButton[button] >= 0) bound.push_back({static_cast<ButtonPress>(button), &moves[moveOfButton[button]]});
  }
}

// Shares of full life let fighters with different totals be compared: 30 of 100 (0.3) beats 50 of
// 200 (0.25).
float LifeRatio(const FighterInfo& c) {
  return c.lifePoints > 0 ? c.currentLifePoints / static_cast<float>(c.lifePoints) : 0.0f;
}

}  // namespace

// Reports the first failed check and leaves `error` alone on success. The number checks are
// written as negated ranges because a NaN fails every comparison and is refused that way.
std::unique_ptr<Fight> Fight::Create(const FightSetup& setup, FightEvents events, std::string& error) {
  const FighterInfo* p1 = setup.players[0].character;
  const FighterInfo* p2 = setup.players[1].character;
  if (!p1 || !p2) {
    error = "a fight needs a fighter on each side";
  } else if (p1 == p2) {
    // Both sides would otherwise write life and gauge into the same FighterInfo.
    error = "a fighter cannot fight itself; give each side its own fighter";
  } else if (!(setup.fps >= kMinFps && setup.fps <= kMaxFps)) {
    error = "the simulation rate must be from 1 to 1000 steps per second";
  } else if (setup.roundsToWin < 1 || setup.roundsToWin > kMaxRoundsToWin) {
    error = "a fight needs from 1 to 99 rounds to win";
  } else if (!(setup.roundTime > 0 && setup.roundTime <= kMaxRoundTime)) {
    error = "the round time must be more than 0 and at most 3600 seconds";
  } else if (!(setup.stageWidth >= kMinStageWidth)) {
    error = "the stage is too narrow for two fighters";
  } else {
    return std::unique_ptr<Fight>(new Fight(setup, std::move(events)));
  }
  return nullptr;
}

// Takes only what the setup holds; moves, speeds and gauge are read in Begin, after the game-begin
// hook. A computer side gets its opponent logic here, and a human side leaves `ai` empty, so `ai`
// may be used only when isCpu is set.
Fight::Fight(const FightSetup& setup, FightEvents events)
    : setup_(setup), events_(std::move(events)), random_(setup.seed) {
  roundSteps_ = StepsOf(setup.roundTime, setup.fps);
  for (int i = 0; i < 2; ++i) {
    fighters_[i].character = setup.players[i].character;
    fighters_[i].isCpu = setup.players[i].isCpu;
    if (fighters_[i].isCpu) fighters_[i].ai.emplace(setup.players[i].difficulty, setup.fps);
  }
}

FighterInfo* Fight::WinnerCharacter() const { return winner_ ? fighters_[winner_ - 1].character : nullptr; }

// Input pushed before the first step has no effect, since StartRound empties the queue.
void Fight::PushInput(int player, const FightInput& input) {
  if (player != 1 && player != 2) return;
  Fighter& f = fighters_[player - 1];
  if (!f.isCpu) f.queue.push_back(input);
}

// Begin and Dispatch hold their own reference to this flag, so they can still read it after a hook
// has destroyed the fight.
Fight::~Fight() { *alive_ = false; }

// Returns false when the hook destroyed the fight; the caller must then return without touching a
// member.
bool Fight::Begin() {
  const std::shared_ptr<bool> alive = alive_;
  if (const auto hook = events_.onGameBegin) hook(*fighters_[0].character, *fighters_[1].character, setup_.stage);
  if (!*alive) return false;
  // The values the game wrote at game begin are the ones this fight uses.
  for (Fighter& f : fighters_) {
    FighterInfo& c = *f.character;
    // Only the first move set is used, and it is copied. Bound buttons, events and snapshots point
    // into this copy, so it must stay unchanged for the rest of the fight.
    f.moves = c.moves.empty() ? std::vector<MoveInfo>{} : c.moves[0].attackMoves;
    BindButtons(f.moves, f.moveOfButton, f.bound);
    f.forwardSpeed = std::max(0.0f, c.physics.moveForwardSpeed);
    f.backSpeed = std::max(0.0f, c.physics.moveBackSpeed);
    // A negative maximum counts as 0, which keeps the bounds of the clamp in order.
    c.currentGaugePoints = std::clamp(c.currentGaugePoints, 0.0f, static_cast<float>(std::max(0, c.maxGaugePoints)));
    f.roundsWon = 0;
  }
  StartRound();
  return true;
}

void Fight::StartRound() {
  ++round_;
  // The earliest step the computer's delayed view may look back to; in the first round step_ is
  // still 0 here, giving 1.
  roundStartStep_ = step_ + 1;
  phase_ = FightPhase::RoundIntro;
  pauseSteps_ = StepsOf(kRoundIntroSeconds, setup_.fps);
  remainingSteps_ = roundSteps_;
  const float centre = setup_.stageWidth / 2;
  for (int i = 0; i < 2; ++i) {
    Fighter& f = fighters_[i];
    f.character->currentLifePoints = static_cast<float>(f.character->lifePoints);
    // On a stage 20 wide the fighters start at 8.5 and 11.5. On the narrowest stage allowed, 3.7,
    // they start at 0.35 and 3.35, exactly on the wall margins.
    f.x = centre + (i == 0 ? -1.0f : 1.0f) * kStartDistance / 2;
    f.action = FighterAction::Idle;
    f.move = -1;
    f.moveFrame = 0;
    f.moveHit = false;
    f.stun = 0;
    // Input left from the round before is forgotten, including the held direction.
    f.buffered.reset();
    f.queue.clear();
    f.held = FightDirection::Neutral;
  }
}

void Fight::Step() {
  if (phase_ == FightPhase::GameOver) return;
  // Begin runs before the step is counted, and after a false result this object no longer exists.
  if (phase_ == FightPhase::NotStarted && !Begin()) return;
  ++step_;
  switch (phase_) {
    case FightPhase::RoundIntro:
    case FightPhase::RoundOver:
      // Nobody acts during the pauses: presses typed meanwhile are dropped, directions kept.
      for (Fighter& f : fighters_) {
        for (const FightInput& input : f.queue) {
          if (input.kind == FightInput::Kind::Direction) f.held = input.direction;
        }
        f.queue.clear();
      }
      // The step that uses up the pause only changes the phase; fighting starts on the step after
      // it.
      if (--pauseSteps_ <= 0) {
        if (phase_ == FightPhase::RoundIntro) {
          phase_ = FightPhase::Fighting;
        } else {
          StartRound();
        }
      }
      break;
    case FightPhase::Fighting: FightingStep(); break;
    default: break;
  }
  // Recorded in every phase that steps, and before Dispatch, after which the fight may be gone.
  for (int i = 0; i < 2; ++i) history_[step_ % kHistory][i] = Perceive(fighters_[i]);
  Dispatch();
}

void Fight::Dispatch() {
  if (pending_.empty()) return;
  std::vector<PendingEvent> events;
  // The hooks run from a local list, which outlives the fight and leaves pending_ empty for events
  // raised meanwhile.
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
}

void Fight::FightingStep() {
  // Done first so that a fighter whose move has just run out can act in this same step.
  for (Fighter& f : fighters_) AdvanceTimers(f);
  // Both intents are settled before either fighter acts, so neither side reacts to the other's
  // choice of this step. The braces evaluate player 1 first, which fixes the order of random draws
  // that a repeatable fight depends on.
  const std::array<FighterIntent, 2> intents{fighters_[0].isCpu ? ComputerIntent(0) : HumanIntent(fighters_[0]),
                                             fighters_[1].isCpu ? ComputerIntent(1) : HumanIntent(fighters_[1])};
  for (int i = 0; i < 2; ++i) Act(i, intents[i]);
  // A stun of N steps keeps the fighter from acting in the N steps after the hit.
  for (Fighter& f : fighters_) {
    if (f.stun > 0 && --f.stun == 0) f.action = FighterAction::Idle;
  }

  for (int i = 0; i < 2; ++i) {
    Fighter& f = fighters_[i];
    if (f.action != FighterAction::Walking) continue;
    // Speeds are per second, so 3 at 60 fps moves a fighter 0.05 per step.
    const float toward = f.x <= Opponent(i).x ? 1.0f : -1.0f;
    if (f.held == FightDirection::Forward) Move(f, toward * f.forwardSpeed / setup_.fps);
    if (f.held == FightDirection::Back) Move(f, -toward * f.backSpeed / setup_.fps);
  }
  // Separation comes before the hit test, so range is measured between the final positions of this
  // step.
  KeepApart();

  // Both hits are judged on the positions before either lands, so two attacks can trade.
  const MoveInfo* firstHit = HitLands(fighters_[0]) ? &fighters_[0].moves[fighters_[0].move] : nullptr;
  // The moves are looked up before any hit is applied, because ApplyHit sets the defender's move
  // index to -1.
  const MoveInfo* secondHit = HitLands(fighters_[1]) ? &fighters_[1].moves[fighters_[1].move] : nullptr;
  if (firstHit) ApplyHit(0, 1, *firstHit);
  if (secondHit) ApplyHit(1, 0, *secondHit);

  // Life read here, so a life the game set to 0 between steps also knocks out.
  --remainingSteps_;
  // The knock-out is tested first, so a fighter who falls on the last step of the timer loses by
  // knock-out and not by time.
  if (fighters_[0].character->currentLifePoints <= 0 || fighters_[1].character->currentLifePoints <= 0) {
    EndRound(RoundEnding::KnockOut);
  } else if (remainingSteps_ <= 0) {
    EndRound(RoundEnding::TimeOver);
  }
}

void Fight::AdvanceTimers(Fighter& f) {
  // Frames count from 1, so a 16-frame move plays frames 1 to 16 and its fighter is free again on
  // the next step.
  if (f.action == FighterAction::Attacking && ++f.moveFrame > TotalFrames(f.moves[f.move])) {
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
    const FightInput input = f.queue.front();
    f.queue.pop_front();
    if (input.kind == FightInput::Kind::Direction) {
      f.held = input.direction;
      continue;
    }
    // A newer press replaces the one still waiting and starts its age again.
    f.buffered = input.button;
    f.bufferedAge = 0;
    break;
  }
  intent.direction = f.held;
  if (f.buffered) {
    intent.press = f.buffered;
    // The press is already in the intent when it expires here. It is offered on the step it is
    // taken and on the eight after it, nine in all, unless Act uses it sooner.
    if (++f.bufferedAge > kInputBufferSteps) f.buffered.reset();
  }
  return intent;
}

FighterIntent Fight::ComputerIntent(int index) {
  Fighter& f = fighters_[index];
  ComputerView view;
  view.step = step_;
  view.free = f.action != FighterAction::Attacking && f.stun == 0;
  view.x = f.x;
  view.gauge = f.character->currentGaugePoints;
  view.moves = &f.bound;
  // The opponent as it was a reaction time ago, but never from before this round.
  const std::int64_t seen = std::max(step_ - f.ai->ReactionSteps(), roundStartStep_);
  // The entry for the current step is written only at the end of Step, so a view without delay is
  // taken live. A slot is overwritten after 256 steps, which limits how long a reaction can be.
  view.opponent = seen < step_ ? history_[seen % kHistory][1 - index] : Perceive(Opponent(index));
  return f.ai->Decide(view, random_);
}

void Fight::Act(int index, const FighterIntent& intent) {
  Fighter& f = fighters_[index];
  if (f.action == FighterAction::Attacking || f.stun > 0) return;  // a human's press stays buffered
  f.held = intent.direction;
  if (intent.press) {
    // The press is spent once the fighter is free, even if it starts nothing; the held direction
    // then applies as usual.
    f.buffered.reset();
    const int button = static_cast<int>(*intent.press);
    const int move = button >= 0 && button < kButtonCount ? f.moveOfButton[button] : -1;
    // A press without a move, or a special the gauge cannot pay for, does nothing.
    if (move >= 0 && static_cast<float>(f.moves[move].gaugeUsage) <= f.character->currentGaugePoints) {
      StartMove(index, move);
      return;
    }
  }
  switch (f.held) {
    case FightDirection::Forward:
    case FightDirection::Back: f.action = FighterAction::Walking; break;
    case FightDirection::Guard: f.action = FighterAction::Guarding; break;
    case FightDirection::Neutral: f.action = FighterAction::Idle; break;
  }
}

void Fight::StartMove(int index, int move) {
  Fighter& f = fighters_[index];
  const MoveInfo& info = f.moves[move];
  f.character->currentGaugePoints -= static_cast<float>(std::max(0, info.gaugeUsage));
  f.action = FighterAction::Attacking;
  f.move = move;
  // The timers have already advanced in this step, so this is frame 1, and a move without start-up
  // frames can hit on the step it starts.
  f.moveFrame = 1;
  f.moveHit = false;
  pending_.push_back({PendingEvent::Kind::MoveStart, index + 1, &info, nullptr, nullptr});
}

void Fight::Move(Fighter& f, float dx) {
  f.x = std::clamp(f.x + dx, kWallMargin, setup_.stageWidth - kWallMargin);
}

void Fight::KeepApart() {
  // At equal positions player 1 counts as the left fighter, so the pair still separates.
  Fighter& left = fighters_[0].x <= fighters_[1].x ? fighters_[0] : fighters_[1];
  Fighter& right = &left == &fighters_[0] ? fighters_[1] : fighters_[0];
  // Each gives way by half: 5.0 and 5.3 overlap by 0.4 and become 4.8 and 5.5.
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

float Fight::Distance() const { return std::fabs(fighters_[0].x - fighters_[1].x); }

MovePhase Fight::PhaseOf(const Fighter& f) const {
  if (f.action != FighterAction::Attacking) return MovePhase::None;
  const MoveInfo& move = f.moves[f.move];
  // With 5 start-up and 3 active frames, frames 1 to 5 are StartUp, 6 to 8 Active and the rest
  // Recovery.
  if (f.moveFrame <= move.startUpFrames) return MovePhase::StartUp;
  if (f.moveFrame <= move.startUpFrames + std::max(1, move.activeFrames)) return MovePhase::Active;
  return MovePhase::Recovery;
}

// moveHit lets a move land once however many active frames it has. The phase test comes before the
// range lookup because only an attacking fighter has a valid move index.
bool Fight::HitLands(const Fighter& attacker) const {
  return !attacker.moveHit && PhaseOf(attacker) == MovePhase::Active &&
         Distance() <= attacker.moves[attacker.move].range;
}

void Fight::ApplyHit(int attackerIndex, int defenderIndex, const MoveInfo& move) {
  Fighter& attacker = fighters_[attackerIndex];
  Fighter& defender = fighters_[defenderIndex];
  attacker.moveHit = true;
  // A fighter still reeling from a blocked hit keeps blocking.
  const bool blocked = defender.action == FighterAction::Guarding || defender.action == FighterAction::BlockStun;
  // A gain of 8 gives the attacker 8 and the defender 4; when blocked they get 4 and 2.
  float attackerGain = move.gaugeGain, defenderGain = move.gaugeGain / 2;
  // A blocked hit still chips a little, so holding guard for a whole round does not pay.
  const float damage = static_cast<float>(std::max(0, move.damage)) * (blocked ? kChipShare : 1.0f);
  FighterInfo& hurt = *defender.character;
  hurt.currentLifePoints = std::max(0.0f, hurt.currentLifePoints - damage);
  if (blocked) {
    attackerGain /= 2;
    defenderGain /= 2;
    defender.action = FighterAction::BlockStun;
    // Half the stun of a clean hit, rounded down but at least one step: 15 frames become 7.
    defender.stun = std::max(1, move.hitStunFrames / 2);
  } else {
    // A hit cuts short whatever the defender was doing.
    defender.action = FighterAction::HitStun;
    defender.move = -1;
    defender.moveFrame = 0;
    defender.stun = std::max(1, move.hitStunFrames);
  }
  for (auto [f, gain] : {std::pair{&attacker, attackerGain}, std::pair{&defender, defenderGain}}) {
    FighterInfo& c = *f->character;
    c.currentGaugePoints = std::min(c.currentGaugePoints + gain, static_cast<float>(std::max(0, c.maxGaugePoints)));
  }
  // Push the defender away; at a wall the attacker is pushed back instead.
  const float away = defender.x >= attacker.x ? 1.0f : -1.0f;
  const float push = blocked ? kBlockPushback : kHitPushback;
  const float before = defender.x;
  Move(defender, away * push);
  // The part of the push the wall swallowed: a defender 0.1 from the margin moves 0.1 of a 0.3
  // push, and the attacker goes back the other 0.2.
  const float rest = push - std::fabs(defender.x - before);
  if (rest > 0) Move(attacker, -away * rest);
}

void Fight::EndRound(RoundEnding ending) {
  RoundResult result;
  result.round = round_;
  result.ending = ending;
  // The current step is already taken off the timer, so it is included.
  result.steps = roundSteps_ - remainingSteps_;
  for (int i = 0; i < 2; ++i) {
    result.lifeLeft[i] = fighters_[i].character->currentLifePoints;
    result.lifePoints[i] = fighters_[i].character->lifePoints;
  }
  const float first = LifeRatio(*fighters_[0].character), second = LifeRatio(*fighters_[1].character);
  // Equal shares draw the round, as when two attacks trade and both lives reach 0.
  result.winner = first > second ? 1 : second > first ? 2 : 0;
  rounds_.push_back(result);
  if (result.winner) ++fighters_[result.winner - 1].roundsWon;

  phase_ = FightPhase::RoundOver;
  pauseSteps_ = StepsOf(kRoundOverSeconds, setup_.fps);
  FighterInfo* winner = result.winner ? fighters_[result.winner - 1].character : nullptr;
  // 2 - winner is the index of the other side: 1 for winner 1, 0 for winner 2.
  FighterInfo* loser = result.winner ? fighters_[2 - result.winner].character : nullptr;
  // Queued before EndFight can add the game end, so listeners hear of the round first.
  pending_.push_back({PendingEvent::Kind::RoundEnd, 0, nullptr, winner, loser});

  const bool decided = std::any_of(fighters_.begin(), fighters_.end(),
                                   [this](const Fighter& f) { return f.roundsWon >= setup_.roundsToWin; });
  // Drawn rounds count towards the limit: with 2 rounds to win the fight stops after the third,
  // whatever the score.
  if (decided || round_ >= MaxRounds()) EndFight();
}

void Fight::EndFight() {
  const int first = fighters_[0].roundsWon, second = fighters_[1].roundsWon;
  // The side with more rounds wins even below roundsToWin; an equal score is a drawn fight.
  winner_ = first > second ? 1 : second > first ? 2 : 0;
  phase_ = FightPhase::GameOver;
  FighterInfo* winner = winner_ ? fighters_[winner_ - 1].character : nullptr;
  FighterInfo* loser = winner_ ? fighters_[2 - winner_].character : nullptr;
  pending_.push_back({PendingEvent::Kind::GameEnd, 0, nullptr, winner, loser});
}

FighterPerception Fight::Perceive(const Fighter& f) const {
  FighterPerception seen;
  seen.x = f.x;
  seen.action = f.action;
  seen.movePhase = PhaseOf(f);
  seen.moveRange = f.move >= 0 ? f.moves[f.move].range : 0;
  return seen;
}

FightState Fight::State() const {
  FightState state;
  state.phase = phase_;
  state.round = round_;
  state.remainingSteps = remainingSteps_;
  // The counter keeps a leftover value outside the pauses, for example after the last round, so it
  // is shown as 0 there.
  state.pauseSteps = phase_ == FightPhase::RoundIntro || phase_ == FightPhase::RoundOver ? pauseSteps_ : 0;
  // Rounding up shows 2 with 61 steps left at 60 fps, and 0 only when no step is left.
  state.timerSeconds = static_cast<int>(std::ceil(static_cast<float>(remainingSteps_) / setup_.fps));
  state.step = step_;
  state.stageWidth = setup_.stageWidth;
  for (int i = 0; i < 2; ++i) {
    const Fighter& f = fighters_[i];
    FighterState& s = state.fighters[i];
    s.character = f.character;
    s.x = f.x;
    s.facing = f.x <= fighters_[1 - i].x ? 1 : -1;
    s.life = f.character->currentLifePoints;
    s.lifePoints = f.character->lifePoints;
    s.gauge = f.character->currentGaugePoints;
    s.maxGauge = f.character->maxGaugePoints;
    s.action = f.action;
    // Points into the fight's own copy of the moves, so it must not be used after the fight is
    // destroyed.
    s.move = f.move >= 0 ? &f.moves[f.move] : nullptr;
    for (int b = 0; b < kButtonCount; ++b) {
      // Before the first step moveOfButton is all zeros; the test on f.move keeps those from
      // counting as bindings.
      if (f.move >= 0 && f.moveOfButton[b] == f.move) s.moveButton = static_cast<ButtonPress>(b);
    }
    s.movePhase = PhaseOf(f);
    s.moveFrame = f.moveFrame;
    s.roundsWon = f.roundsWon;
  }
  return state;
}

// Nothing is checked here; Fight::Create refuses a missing fighter or a bad number. Without a
// selected difficulty or stage, the defaults of FightSetup remain.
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
