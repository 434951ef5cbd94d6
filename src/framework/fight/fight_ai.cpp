#include "framework/fight/fight_ai.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace brawlnova {

namespace {
// How far from its body a move hits, with the ground it covers on the way.
float Reach(const MoveInfo& move) { return move.range + move.advance; }
}  // namespace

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

// The normal move whose hit would meet an opponent walking in at this very step, just
// outside the reach of its own quickest move; -1 when none.
int ComputerOpponent::Interception(const ComputerView& view) const {
  if (!view.moves) return -1;
  const FighterPerception& place = view.opponentPlace;
  const float toward = place.x >= view.x ? -1.0f : 1.0f;
  const float closing = place.vx * toward;
  if (closing <= 0) return -1;
  const float gap = std::max(0.0f, std::fabs(view.x - place.x) - kFighterBodyWidth);
  int quickest = -1;
  for (size_t i = 0; i < view.moves->size(); ++i) {
    const MoveInfo& move = *(*view.moves)[i].move;
    if (move.gaugeUsage <= 0 && (quickest < 0 || move.startUpFrames < (*view.moves)[static_cast<size_t>(quickest)].move->startUpFrames)) {
      quickest = static_cast<int>(i);
    }
  }
  if (quickest < 0) return -1;
  const float quickReach = Reach(*(*view.moves)[static_cast<size_t>(quickest)].move);
  int best = -1;
  float bestThen = 0;
  for (size_t i = 0; i < view.moves->size(); ++i) {
    const MoveInfo& move = *(*view.moves)[i].move;
    if (move.gaugeUsage > 0) continue;
    const float then = gap - closing * static_cast<float>(move.startUpFrames);
    // Just inside its reach, and for any but the quickest move outside the other's quickest move.
    const bool quick = static_cast<int>(i) == quickest;
    if (then <= Reach(move) && then > Reach(move) - kInterceptWindow && (quick || then >= quickReach - kInterceptWindow) &&
        then > bestThen) {
      best = static_cast<int>(i);
      bestThen = then;
    }
  }
  return best;
}

FighterIntent ComputerOpponent::Decide(const ComputerView& view, ComputerMemory& memory, FightRandom& random) const {
  // It counts how often the opponent starts the same move in a row: one it keeps seeing it expects.
  if (view.opponent.action == FighterAction::Attacking && view.opponent.move >= 0) {
    const bool again = view.opponent.move == memory.seenMove;
    if (!again || view.opponent.framesLeft > memory.seenLeft) {
      memory.repeats = static_cast<std::uint8_t>(again ? std::min(memory.repeats + 1, 100) : 1);
      memory.seenMove = view.opponent.move;
    }
    memory.seenLeft = view.opponent.framesLeft;
  }
  const bool predictable = memory.repeats >= kPredictableRepeats;
  // Against what it expects it guards and strikes back more readily.
  const float blockChance = predictable ? std::max(settings_.blockChance, 0.5f + settings_.blockChance / 2) : settings_.blockChance;
  const float punishChance = predictable ? std::max(settings_.punishChance, 0.5f + settings_.punishChance / 2) : settings_.punishChance;
  if (!view.free) {
    // Busy with its own move or reeling: it decides again the moment it is free, as a player would.
    memory.nextDecision = std::min(memory.nextDecision, view.step + 1);
    // Its own block it feels at once: it makes up its mind then whether to strike back after it.
    // Reeling from a hit it makes up its mind whether to strike first or guard once free.
    if ((view.action == FighterAction::BlockStun || view.action == FighterAction::HitStun) && memory.counter == 0) {
      memory.counter = Roll(punishChance, random) ? 1 : -1;
    }
    if (view.strikerFramesLeft > 0) memory.strikerFreeAt = view.step + view.strikerFramesLeft;
    return {memory.held, std::nullopt};
  }
  const bool counter = memory.counter == 1;
  memory.counter = 0;
  if (view.step < memory.nextDecision) {
    // Between decisions it still times a strike at an opponent walking into it.
    const int strike = Interception(view);
    if (strike < 0 || !Roll(settings_.attackChance, random)) return {memory.held, std::nullopt};
    memory.held = FightDirection::Neutral;
    memory.lastMove = static_cast<std::int8_t>(strike);
    return {FightDirection::Neutral, (*view.moves)[static_cast<size_t>(strike)].button};
  }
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
  // Where the opponent has walked to since it was seen, and how fast it closes in.
  const FighterPerception& place = view.opponentPlace;
  const float toward = place.x >= view.x ? -1.0f : 1.0f;
  const float closing = std::max(0.0f, place.vx * toward);
  const float seenGap = std::max(0.0f, std::fabs(view.x - place.x) - kFighterBodyWidth);
  const float gap = std::max(0.0f, seenGap - closing * static_cast<float>(PlaceSteps()));
  const bool attacking = opponent.action == FighterAction::Attacking;
  // What is left of the move it saw, now that its reaction time has passed.
  const int framesLeft = attacking ? opponent.framesLeft - reactionSteps_ : 0;
  const bool threatened = attacking &&
                          (opponent.movePhase == MovePhase::StartUp || opponent.movePhase == MovePhase::Active) &&
                          gap <= opponent.moveRange + kThreatMargin;

  // Moves in reach that the gauge pays for; specials are the ones that cost gauge.
  std::array<int, 8> normals{}, specials{};
  int normalCount = 0, specialCount = 0;
  float reach = 0;
  const int moveCount = view.moves ? static_cast<int>(std::min<size_t>(view.moves->size(), 8)) : 0;
  const auto moveAt = [&view](int i) -> const MoveInfo& { return *(*view.moves)[static_cast<size_t>(i)].move; };
  for (int i = 0; i < moveCount; ++i) {
    const MoveInfo& move = *(*view.moves)[static_cast<size_t>(i)].move;
    if (move.gaugeUsage <= 0) reach = std::max(reach, Reach(move));
    // A move reaches when its hit meets the opponent walking into it.
    const float meets = gap - closing * static_cast<float>(std::max(0, move.startUpFrames));
    if (Reach(move) < meets || static_cast<float>(move.gaugeUsage) > view.gauge) continue;
    if (move.gaugeUsage > 0) specials[specialCount++] = i;
    else normals[normalCount++] = i;
  }

  // The fastest move that reaches, for answering an opening.
  const auto fastestOf = [&](int withinFrames) {
    int fastest = -1;
    for (int k = 0; k < normalCount; ++k) {
      const int i = normals[k];
      if (moveAt(i).startUpFrames <= withinFrames &&
          (fastest < 0 || moveAt(i).startUpFrames < moveAt(fastest).startUpFrames)) {
        fastest = i;
      }
    }
    return fastest;
  };
  if (counter) {
    // Against an attacker still stuck in its move: the quickest move that gets there in time,
    // walking in first if need be. Against one about to be free: a quick strike that meets it
    // should it step in.
    const int left = static_cast<int>(std::clamp<std::int64_t>(memory.strikerFreeAt - view.step, 0, 1000));
    int quick = -1;
    bool walk = false;
    for (int i = 0; i < moveCount; ++i) {
      const MoveInfo& move = moveAt(i);
      if (move.gaugeUsage > 0) continue;
      const float short_ = std::max(0.0f, seenGap - Reach(move));
      const int walking = view.walkSpeed > 0 ? static_cast<int>(std::ceil(short_ / view.walkSpeed)) : (short_ > 0 ? 1000 : 0);
      const bool inTime = walking + move.startUpFrames <= left;
      const bool meets = seenGap - view.walkSpeed * static_cast<float>(move.startUpFrames) <= Reach(move);
      if (!inTime && !(left <= 0 && meets)) continue;
      if (quick < 0 || move.startUpFrames < moveAt(quick).startUpFrames) quick = i, walk = inTime && walking > 0;
    }
    if (quick >= 0 && walk) return hold(FightDirection::Forward);
    if (quick >= 0) return press(quick, (*view.moves)[static_cast<size_t>(quick)]);
    return hold(FightDirection::Guard);
  }
  // A guard is kept up while the opponent stands within reach, as often as the skill allows.
  if (memory.held == FightDirection::Guard && gap <= reach + kThreatMargin && !(attacking && opponent.movePhase == MovePhase::Recovery) &&
      Roll(blockChance, random)) {
    return hold(FightDirection::Guard);
  }
  // An attack that will still be playing when a fast move lands leaves the attacker open:
  // one it saw miss or recover, or one it has just blocked.
  const bool opening = attacking && framesLeft > 0 &&
                       (opponent.movePhase == MovePhase::Recovery ||
                        (memory.held == FightDirection::Guard && opponent.movePhase == MovePhase::Active));
  if (opening && Roll(punishChance, random)) {
    const int fastest = fastestOf(framesLeft);
    if (fastest >= 0) return press(fastest, (*view.moves)[static_cast<size_t>(fastest)]);
    // Out of reach of it: close in while the attacker is still stuck.
    if (gap > 0) return hold(FightDirection::Forward);
  }
  if (threatened && Roll(blockChance, random)) {
    // A guard stops what can be guarded; the rest it gets out of the way of.
    return hold(opponent.guardable ? FightDirection::Guard : FightDirection::Back);
  }

  // From several candidates: the last move again, unless the mix roll picks another one.
  const auto choose = [&](const std::array<int, 8>& candidates, int count) {
    const bool repeat = std::find(candidates.begin(), candidates.begin() + count, memory.lastMove) !=
                        candidates.begin() + count;
    if (repeat && (count == 1 || !Roll(settings_.mixChance, random))) return int{memory.lastMove};
    std::array<int, 8> others{};
    int otherCount = 0;
    for (int k = 0; k < count; ++k) {
      if (candidates[k] != memory.lastMove) others[otherCount++] = candidates[k];
    }
    return others[random.Range(otherCount)];
  };
  if (specialCount > 0 && Roll(settings_.specialMoveChance, random)) {
    const int chosen = choose(specials, specialCount);
    return press(chosen, (*view.moves)[static_cast<size_t>(chosen)]);
  }
  // Up close, where the other's quickest move lands first, only quick moves are worth starting.
  int quickest = 1000;
  float quickReach = 0;
  for (int i = 0; i < moveCount; ++i) {
    const MoveInfo& move = moveAt(i);
    if (move.gaugeUsage > 0) continue;
    if (move.startUpFrames < quickest) quickest = move.startUpFrames, quickReach = Reach(move);
  }
  std::array<int, 8> fitting{};
  int fittingCount = 0;
  for (int k = 0; k < normalCount; ++k) {
    const MoveInfo& move = moveAt(normals[k]);
    // Where the opponent may stand when the hit comes out, had it walked in at once.
    const float then = gap - std::max(closing, view.walkSpeed) * static_cast<float>(move.startUpFrames);
    if (then > quickReach || move.startUpFrames <= quickest + kQuickMargin) fitting[fittingCount++] = normals[k];
  }
  if (fittingCount > 0 && Roll(settings_.attackChance, random)) {
    const int chosen = choose(fitting, fittingCount);
    return press(chosen, (*view.moves)[static_cast<size_t>(chosen)]);
  }
  if (gap <= reach + kThreatMargin) {
    // Near what either can reach but not attacking: brace, give ground now and then, or step in.
    if (Roll(blockChance, random)) return hold(FightDirection::Guard);
    const int roll = random.Range(3);
    if (roll == 0) return hold(FightDirection::Back);
    return hold(roll == 1 || fittingCount > 0 ? FightDirection::Neutral : FightDirection::Forward);
  }
  return hold(FightDirection::Forward);
}

}  // namespace brawlnova
