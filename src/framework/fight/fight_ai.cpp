/*
 * Chooses what a computer-controlled fighter does from its own current state and a delayed view of
 * the opponent. Each decision tries a block against a threat, then a special, then a normal
 * attack, and otherwise settles on a direction. The direction is kept in held_ and repeated until
 * the next decision is due, and chance comes from the caller's Random, so equal seeds and views
 * give equal choices.
 */
#include "framework/fight/fight_ai.h"

#include <algorithm>
#include <cmath>

namespace brawlnova {

ComputerOpponent::ComputerOpponent(const AIDifficultySettings& settings, float fps) : settings_(settings) {
  const float steps = std::max(0.0f, settings.reactionSeconds) * fps;
  reactionSteps_ = std::clamp(static_cast<int>(std::lround(steps)), 0, kMaxReactionSteps);
  // A reaction of 12 steps gives a new decision every 4; very short reactions decide on every free
  // step.
  decisionSteps_ = std::max(1, reactionSteps_ / 3);
}

bool ComputerOpponent::Roll(float chance, Random& random) const {
  // Certain outcomes return without drawing a random number; a chance of 0.25 succeeds for draws
  // below 2500.
  if (chance <= 0) return false;
  if (chance >= 1) return true;
  return random.Range(10000) < static_cast<int>(chance * 10000);
}

FighterIntent ComputerOpponent::Decide(const ComputerView& view, Random& random) {
  if (!view.free || view.step < nextDecision_) return {held_, std::nullopt};
  nextDecision_ = view.step + decisionSteps_;

  const FighterPerception& opponent = view.opponent;
  const float distance = std::fabs(view.x - opponent.x);
  const bool threatened = opponent.action == FighterAction::Attacking &&
                          (opponent.movePhase == MovePhase::StartUp || opponent.movePhase == MovePhase::Active) &&
                          distance <= opponent.moveRange + kThreatMargin;
  if (threatened && Roll(settings_.blockChance, random)) {
    held_ = FightDirection::Guard;
    return {held_, std::nullopt};
  }

  // Moves in reach that the gauge pays for; specials are the ones that cost gauge.
  std::vector<const BoundMove*> normals, specials;
  float reach = 0;
  if (view.moves) {
    for (const BoundMove& bound : *view.moves) {
      const MoveInfo& move = *bound.move;
      // Reach comes from the moves that cost no gauge, even those too short for the present
      // distance, and decides below whether to walk closer.
      if (move.gaugeUsage <= 0) reach = std::max(reach, move.range);
      if (move.range < distance || static_cast<float>(move.gaugeUsage) > view.gauge) continue;
      (move.gaugeUsage > 0 ? specials : normals).push_back(&bound);
    }
  }
  if (!specials.empty() && Roll(settings_.specialMoveChance, random)) {
    // The first of equally strong specials is taken.
    const BoundMove* strongest = *std::max_element(specials.begin(), specials.end(), [](auto* a, auto* b) {
      return a->move->damage < b->move->damage;
    });
    held_ = FightDirection::Neutral;
    return {held_, strongest->button};
  }
  if (!normals.empty() && Roll(settings_.attackChance, random)) {
    const BoundMove* chosen = normals[random.Range(static_cast<int>(normals.size()))];
    held_ = FightDirection::Neutral;
    return {held_, chosen->button};
  }
  if (distance <= reach) {
    // In reach but not attacking: brace, or give ground now and then.
    if (Roll(settings_.blockChance, random)) {
      held_ = FightDirection::Guard;
    } else {
      held_ = random.Range(3) == 0 ? FightDirection::Back : FightDirection::Neutral;
    }
  } else {
    held_ = FightDirection::Forward;
  }
  return {held_, std::nullopt};
}

}  // namespace brawlnova
