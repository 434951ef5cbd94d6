#include "lab/bots.h"

#include <algorithm>
#include <cmath>

namespace brawlnova::lab {

namespace {

int TotalFrames(const MoveInfo& move) {
  return std::max(0, move.startUpFrames) + std::max(1, move.activeFrames) + std::max(0, move.recoveryFrames);
}

// The room between the two bodies, which a move's range is measured across.
float Gap(const FighterState& a, const FighterState& b) { return std::max(0.0f, std::fabs(a.x - b.x) - Fight::kBodyWidth); }

bool Stunned(const FighterState& f) {
  return f.action == FighterAction::HitStun || f.action == FighterAction::BlockStun;
}

}  // namespace

void SingleMoveBot::Begin(const PreparedFighter& self, int side, std::uint64_t, float) {
  self_ = &self;
  side_ = side;
  walking_ = false;
}

void SingleMoveBot::Act(const FightState& state, BotInputs& out) {
  if (!walking_) {
    out.Add(FightInput::Hold(FightDirection::Forward));
    walking_ = true;
  }
  if (state.phase != FightPhase::Fighting || move_ < 0 || move_ >= static_cast<int>(self_->moves.size())) return;
  const FighterState& me = state.fighters[static_cast<size_t>(side_)];
  const FighterState& opponent = state.fighters[static_cast<size_t>(1 - side_)];
  const LabMove& move = self_->moves[static_cast<size_t>(move_)];
  if (me.action == FighterAction::Attacking || Stunned(me)) return;
  if (Gap(me, opponent) <= move.info->range && me.gauge >= static_cast<float>(move.info->gaugeUsage)) {
    out.Add(FightInput::Press(move.button));
  }
}

void MixedBot::Begin(const PreparedFighter& self, int side, std::uint64_t seed, float fps) {
  self_ = &self;
  side_ = side;
  reactionSteps_ = std::max(1, static_cast<int>(std::ceil(kReactionSeconds * fps - 1e-4f)));
  windowSteps_ = std::max(1, static_cast<int>(std::lround(fps)));
  now_ = 0;
  busyUntil_ = 0;
  held_ = FightDirection::Neutral;
  presses_.fill(0);
  pressCount_ = 0;
  seen_.resize(static_cast<size_t>(reactionSteps_) + 1);
  random_.Seed(seed ^ 0x6d69786564626f74ULL);
  // Its jab and cross are the moves on the first two buttons, as the keys and the HUD name them.
  jab_ = cross_ = -1;
  for (size_t i = 0; i < self.moves.size(); ++i) {
    if (self.moves[i].button == ButtonPress::Button1) jab_ = static_cast<int>(i);
    if (self.moves[i].button == ButtonPress::Button2) cross_ = static_cast<int>(i);
  }
  closeRange_ = 0;
  for (int m : {jab_, cross_}) {
    if (m >= 0) closeRange_ = std::max(closeRange_, self.moves[static_cast<size_t>(m)].info->range);
  }
  PickSpecial();
}

bool MixedBot::CanPress() const {
  // The press kPressesPerSecond back must lie a whole second behind.
  if (pressCount_ < kPressesPerSecond) return true;
  return now_ - presses_[static_cast<size_t>(pressCount_ % kPressesPerSecond)] >= windowSteps_;
}

void MixedBot::Pressed() {
  presses_[static_cast<size_t>(pressCount_ % kPressesPerSecond)] = now_;
  ++pressCount_;
}

void MixedBot::Hold(FightDirection direction, BotInputs& out) {
  if (direction == held_) return;
  // Letting a key go is free; pressing another one counts.
  if (direction != FightDirection::Neutral) {
    if (!CanPress()) return;
    Pressed();
  }
  held_ = direction;
  out.Add(FightInput::Hold(direction));
}

// The move to play now, or -1: the strongest that reaches a fighter still
// recovering or reeling, a special when the gauge pays for the one it saves
// for, else jabs and crosses up close (the moves on the jab and cross buttons)
// with now and then another move, and from a little further a poke.
int MixedBot::Choose(const FighterState& me, const FighterState& opponent, float gap) {
  const std::vector<LabMove>& moves = self_->moves;
  auto reaches = [&](const LabMove& m) {
    return m.info->range >= gap && me.gauge >= static_cast<float>(m.info->gaugeUsage);
  };
  auto stronger = [&](int a, int b) { return b < 0 || moves[static_cast<size_t>(a)].info->damage > moves[static_cast<size_t>(b)].info->damage; };
  const bool open = (opponent.action == FighterAction::Attacking && opponent.movePhase == MovePhase::Recovery) ||
                    opponent.action == FighterAction::HitStun;
  int best = -1;
  if (open) {
    // What is left of its recovery now, seen a reaction ago.
    const int left = opponent.move ? TotalFrames(*opponent.move) - opponent.moveFrame - reactionSteps_ : 0;
    for (size_t i = 0; i < moves.size(); ++i) {
      const LabMove& m = moves[i];
      const bool inTime = opponent.action == FighterAction::HitStun || m.info->startUpFrames <= left;
      if (reaches(m) && inTime && (!m.special || static_cast<int>(i) == saveFor_) && stronger(static_cast<int>(i), best)) {
        best = static_cast<int>(i);
      }
    }
    if (best >= 0) return best;
  }
  if (saveFor_ >= 0 && opponent.action != FighterAction::Attacking && reaches(moves[static_cast<size_t>(saveFor_)])) {
    return saveFor_;
  }
  std::array<int, 8> others{};
  int count = 0;
  for (size_t i = 0; i < moves.size() && count < static_cast<int>(others.size()); ++i) {
    const int m = static_cast<int>(i);
    if (!moves[i].special && m != jab_ && m != cross_ && reaches(moves[i])) others[static_cast<size_t>(count++)] = m;
  }
  const bool jabReaches = jab_ >= 0 && reaches(moves[static_cast<size_t>(jab_)]);
  const bool crossReaches = cross_ >= 0 && reaches(moves[static_cast<size_t>(cross_)]);
  const int roll = random_.Range(100);
  if (jabReaches || crossReaches) {
    if (roll < 80 || count == 0) {
      if (jabReaches && crossReaches) return roll < 45 ? jab_ : cross_;
      return jabReaches ? jab_ : cross_;
    }
    return others[static_cast<size_t>(random_.Range(count))];
  }
  // Beyond the jab's reach it pokes now and then with what reaches, else walks in.
  return count > 0 && roll < 30 ? others[static_cast<size_t>(random_.Range(count))] : -1;
}

// Which special it saves its gauge for: the cheapest or, half the time, the dearest.
void MixedBot::PickSpecial() {
  const std::vector<LabMove>& moves = self_->moves;
  int cheapest = -1, dearest = -1;
  for (size_t i = 0; i < moves.size(); ++i) {
    if (!moves[i].special) continue;
    const int m = static_cast<int>(i);
    if (cheapest < 0 || moves[i].info->gaugeUsage < moves[static_cast<size_t>(cheapest)].info->gaugeUsage) cheapest = m;
    if (dearest < 0 || moves[i].info->gaugeUsage > moves[static_cast<size_t>(dearest)].info->gaugeUsage) dearest = m;
  }
  saveFor_ = random_.Range(2) == 0 ? cheapest : dearest;
}

void MixedBot::Act(const FightState& state, BotInputs& out) {
  seen_[static_cast<size_t>(now_ % static_cast<std::int64_t>(seen_.size()))] = state;
  ++now_;
  if (now_ <= reactionSteps_) return;
  // What it sees is the state of reactionSteps_ steps ago.
  const FightState& view = seen_[static_cast<size_t>((now_ - 1 - reactionSteps_) % static_cast<std::int64_t>(seen_.size()))];
  if (view.phase != FightPhase::Fighting) {
    Hold(FightDirection::Neutral, out);
    return;
  }
  const FighterState& me = view.fighters[static_cast<size_t>(side_)];
  const FighterState& opponent = view.fighters[static_cast<size_t>(1 - side_)];
  const float gap = Gap(me, opponent);

  const bool threatened = opponent.action == FighterAction::Attacking && opponent.move &&
                          (opponent.movePhase == MovePhase::StartUp || opponent.movePhase == MovePhase::Active) &&
                          gap <= opponent.move->range + kThreatMargin;
  if (threatened) {
    Hold(FightDirection::Guard, out);
    return;
  }
  if (held_ == FightDirection::Guard) Hold(FightDirection::Neutral, out);
  if (now_ < busyUntil_ || me.action == FighterAction::Attacking || Stunned(me)) return;

  const int move = CanPress() ? Choose(me, opponent, gap) : -1;
  if (move >= 0) {
    const LabMove& m = self_->moves[static_cast<size_t>(move)];
    Pressed();
    out.Add(FightInput::Press(m.button));
    busyUntil_ = now_ + TotalFrames(*m.info);
    if (m.special) PickSpecial();
    return;
  }
  Hold(gap > closeRange_ * 0.9f ? FightDirection::Forward : FightDirection::Neutral, out);
}

}  // namespace brawlnova::lab
