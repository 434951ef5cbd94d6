#include "framework/fight/fight_ai.h"

#include <algorithm>
#include <cmath>

namespace brawlnova {

ComputerOpponent::ComputerOpponent(const AIDifficultySettings& settings, float fps) : settings_(settings) {
  const float steps = std::max(0.0f, settings.reactionSeconds) * fps;
  reactionSteps_ = std::clamp(static_cast<int>(std::lround(std::min(steps, 1e6f))), 0, kMaxReactionSteps);
  decisionSteps_ = std::max(1, reactionSteps_ / 3);
}

bool ComputerOpponent::Roll(float chance, FightRandom& random) const {
  if (chance <= 0) return false;
  if (chance >= 1) return true;
  return random.Range(10000) < static_cast<int>(chance * 10000);
}

FighterIntent ComputerOpponent::Decide(const ComputerView& view, ComputerMemory& memory, FightRandom& random) const {
  if (!view.free || view.step < memory.nextDecision) return {memory.held, std::nullopt};
  memory.nextDecision = view.step + decisionSteps_;
  const auto hold = [&memory](FightDirection direction) {
    memory.held = direction;
    return FighterIntent{direction, std::nullopt};
  };
  const auto press = [&memory](int position, const BoundMove& bound) {
    memory.held = FightDirection::Neutral;
    memory.lastMove = static_cast<std::int8_t>(position);
    return FighterIntent{FightDirection::Neutral, bound.button};
  };

  const FighterPerception& opponent = view.opponent;
  const float gap = std::max(0.0f, std::fabs(view.x - opponent.x) - kFighterBodyWidth);
  const bool attacking = opponent.action == FighterAction::Attacking;
  const bool threatened = attacking &&
                          (opponent.movePhase == MovePhase::StartUp || opponent.movePhase == MovePhase::Active) &&
                          gap <= opponent.moveRange + kThreatMargin;
  if (threatened && Roll(settings_.blockChance, random)) {
    // A guard stops what can be guarded; the rest it gets out of the way of.
    return hold(opponent.guardable ? FightDirection::Guard : FightDirection::Back);
  }

  // Moves in reach that the gauge pays for; specials are the ones that cost gauge.
  std::vector<int> normals, specials;
  float reach = 0;
  const std::vector<BoundMove> none;
  const std::vector<BoundMove>& moves = view.moves ? *view.moves : none;
  for (size_t i = 0; i < moves.size(); ++i) {
    const MoveInfo& move = *moves[i].move;
    if (move.gaugeUsage <= 0) reach = std::max(reach, move.range);
    if (move.range < gap || static_cast<float>(move.gaugeUsage) > view.gauge) continue;
    (move.gaugeUsage > 0 ? specials : normals).push_back(static_cast<int>(i));
  }

  // An attack it saw miss or bounce off its guard leaves the attacker open: the fastest move in reach answers it.
  if (attacking && opponent.movePhase == MovePhase::Recovery && !normals.empty() &&
      Roll(settings_.punishChance, random)) {
    const int fastest = *std::min_element(normals.begin(), normals.end(), [&moves](int a, int b) {
      return moves[a].move->startUpFrames < moves[b].move->startUpFrames;
    });
    return press(fastest, moves[fastest]);
  }
  // From several candidates: the last move again, unless the mix roll picks another one.
  const auto choose = [&](const std::vector<int>& candidates) {
    const bool repeat = std::find(candidates.begin(), candidates.end(), memory.lastMove) != candidates.end();
    if (repeat && (candidates.size() == 1 || !Roll(settings_.mixChance, random))) return int{memory.lastMove};
    std::vector<int> others;
    for (int c : candidates) {
      if (c != memory.lastMove) others.push_back(c);
    }
    return others[random.Range(static_cast<int>(others.size()))];
  };
  if (!specials.empty() && Roll(settings_.specialMoveChance, random)) {
    const int chosen = choose(specials);
    return press(chosen, moves[chosen]);
  }
  if (!normals.empty() && Roll(settings_.attackChance, random)) {
    const int chosen = choose(normals);
    return press(chosen, moves[chosen]);
  }
  if (gap <= reach) {
    // In reach but not attacking: brace, or give ground now and then.
    if (Roll(settings_.blockChance, random)) return hold(FightDirection::Guard);
    return hold(random.Range(3) == 0 ? FightDirection::Back : FightDirection::Neutral);
  }
  return hold(FightDirection::Forward);
}

}  // namespace brawlnova
