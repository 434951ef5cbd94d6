/*
 * Reduces a fight snapshot to one 64-bit number and names the fields in which two snapshots part.
 * Hash folds the fields straight into a running value, while Differences has VisitFields list them
 * with their names, once for each snapshot, and compares the two lists position by position. Both
 * turn a value into 64 bits through Bits, so they agree on what counts as equal. A field added to
 * the snapshot has to go into both walks at the same place, or a change in it would show in one
 * and not in the other.
 */
#include <bit>
#include <string>
#include <type_traits>

#include "framework/fight/fight.h"

namespace brawlnova {

namespace {

// Walks every field of a snapshot with its name, so the hash and the list of
// differences cover the same fields and never the padding between them.
template <typename Visit>
void VisitFields(const FightSnapshot& s, Visit&& visit) {
  for (int i = 0; i < 2; ++i) {
    const FightSnapshot::Fighter& f = s.fighters[i];
    const std::string p = "fighters[" + std::to_string(i) + "].";
    visit(p + "x", f.x);
    visit(p + "life", f.life);
    visit(p + "lifePoints", f.lifePoints);
    visit(p + "gauge", f.gauge);
    visit(p + "maxGauge", f.maxGauge);
    visit(p + "forwardSpeed", f.forwardSpeed);
    visit(p + "backSpeed", f.backSpeed);
    visit(p + "held", f.held);
    visit(p + "action", f.action);
    visit(p + "buffered", f.buffered);
    visit(p + "bufferedAge", f.bufferedAge);
    visit(p + "move", f.move);
    visit(p + "moveFrame", f.moveFrame);
    visit(p + "moveHit", f.moveHit);
    visit(p + "stun", f.stun);
    visit(p + "roundsWon", f.roundsWon);
    visit(p + "queue.count", f.queue.count);
    // Slots past the count are left out, so whatever they hold cannot make two equal queues
    // differ.
    for (int q = 0; q < f.queue.count; ++q) {
      const FightInput& input = f.queue.at(q);
      // The three parts of an entry share one name: Differences skips a name it has just listed,
      // so an input whose kind and button both differ is reported once.
      const std::string name = p + "queue[" + std::to_string(q) + "]";
      visit(name, input.kind);
      visit(name, input.direction);
      visit(name, input.button);
    }
    visit(p + "ai.nextDecision", f.ai.nextDecision);
    visit(p + "ai.held", f.ai.held);
    visit(p + "ai.lastMove", f.ai.lastMove);
    visit(p + "ai.counter", f.ai.counter);
    visit(p + "ai.strikerFreeAt", f.ai.strikerFreeAt);
    visit(p + "ai.seenMove", f.ai.seenMove);
    visit(p + "ai.seenLeft", f.ai.seenLeft);
    visit(p + "ai.repeats", f.ai.repeats);
  }
  visit("phase", s.phase);
  visit("round", s.round);
  visit("winner", s.winner);
  visit("remainingSteps", s.remainingSteps);
  visit("pauseSteps", s.pauseSteps);
  visit("hitStop", s.hitStop);
  visit("step", s.step);
  visit("roundStartStep", s.roundStartStep);
  visit("random", s.random.state);
  visit("lastHit.step", s.lastHit.step);
  visit("lastHit.attacker", s.lastHit.attacker);
  visit("lastHit.move", s.lastHit.move);
  visit("lastHit.blocked", s.lastHit.blocked);
  visit("lastHit.x", s.lastHit.x);
  visit("lastHit.height", s.lastHit.height);
  visit("roundCount", s.roundCount);
  // The second test keeps the walk inside the array even if roundCount is larger than kMaxRounds.
  for (int r = 0; r < s.roundCount && r < FightSnapshot::kMaxRounds; ++r) {
    const RoundResult& round = s.rounds[r];
    const std::string name = "rounds[" + std::to_string(r) + "]";
    visit(name, round.round);
    visit(name, round.winner);
    visit(name, round.ending);
    for (int i = 0; i < 2; ++i) {
      visit(name, round.lifeLeft[i]);
      visit(name, round.lifePoints[i]);
    }
    visit(name, round.steps);
  }
  for (int h = 0; h < FightSnapshot::kHistory; ++h) {
    for (int i = 0; i < 2; ++i) {
      const FighterPerception& seen = s.history[h][i];
      // One name for the whole history: however many of its values differ, the list of differences
      // gets a single "history".
      const std::string name = "history";
      visit(name, seen.x);
      visit(name, seen.vx);
      visit(name, seen.moveRange);
      visit(name, seen.action);
      visit(name, seen.movePhase);
      visit(name, seen.guardable);
      visit(name, seen.framesLeft);
      visit(name, seen.move);
    }
  }
}

// Makes values comparable bit for bit. A float goes by its pattern, not its value, so 0.0f and
// -0.0f count as different and a NaN equals one with the same bits. Negative integers are
// sign-extended: -1 sets all 64 bits whatever the width of its type.
template <typename T>
std::uint64_t Bits(T value) {
  if constexpr (std::is_enum_v<T>) {
    return static_cast<std::uint64_t>(static_cast<std::underlying_type_t<T>>(value));
  } else if constexpr (std::is_same_v<T, float>) {
    return std::bit_cast<std::uint32_t>(value);
  } else {
    return static_cast<std::uint64_t>(value);
  }
}

// The hash needs no names: a visitor that skips building them.
struct HashOnly {
  std::uint64_t h = 0xCBF29CE484222325ull;
  template <typename T>
  void Add(T value) {
    // The shifted copies of h mix in what came before, so the result depends on the order of the
    // calls as well as on the values. Moving an Add changes the hash of a snapshot that has not
    // changed itself.
    h ^= Bits(value) + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    h *= 0x100000001B3ull;
  }
};

}  // namespace

std::uint64_t FightSnapshot::Hash() const {
  // The same walk as VisitFields, inlined without names to stay cheap.
  HashOnly hash;
  for (const Fighter& f : fighters) {
    hash.Add(f.x), hash.Add(f.life), hash.Add(f.lifePoints), hash.Add(f.gauge), hash.Add(f.maxGauge);
    hash.Add(f.forwardSpeed), hash.Add(f.backSpeed), hash.Add(f.held), hash.Add(f.action);
    hash.Add(f.buffered), hash.Add(f.bufferedAge), hash.Add(f.move), hash.Add(f.moveFrame), hash.Add(f.moveHit);
    hash.Add(f.stun), hash.Add(f.roundsWon), hash.Add(f.queue.count);
    for (int q = 0; q < f.queue.count; ++q) {
      const FightInput& input = f.queue.at(q);
      hash.Add(input.kind), hash.Add(input.direction), hash.Add(input.button);
    }
    hash.Add(f.ai.nextDecision), hash.Add(f.ai.held), hash.Add(f.ai.lastMove), hash.Add(f.ai.counter), hash.Add(f.ai.strikerFreeAt);
    hash.Add(f.ai.seenMove), hash.Add(f.ai.seenLeft), hash.Add(f.ai.repeats);
  }
  hash.Add(phase), hash.Add(round), hash.Add(winner), hash.Add(remainingSteps), hash.Add(pauseSteps);
  hash.Add(hitStop), hash.Add(step), hash.Add(roundStartStep), hash.Add(random.state);
  hash.Add(lastHit.step), hash.Add(lastHit.attacker), hash.Add(lastHit.move), hash.Add(lastHit.blocked);
  hash.Add(lastHit.x), hash.Add(lastHit.height), hash.Add(roundCount);
  for (int r = 0; r < roundCount && r < kMaxRounds; ++r) {
    const RoundResult& result = rounds[r];
    hash.Add(result.round), hash.Add(result.winner), hash.Add(result.ending);
    for (int i = 0; i < 2; ++i) hash.Add(result.lifeLeft[i]), hash.Add(result.lifePoints[i]);
    hash.Add(result.steps);
  }
  for (const auto& both : history) {
    for (const FighterPerception& seen : both) {
      hash.Add(seen.x), hash.Add(seen.vx), hash.Add(seen.moveRange), hash.Add(seen.action), hash.Add(seen.movePhase);
      hash.Add(seen.guardable), hash.Add(seen.framesLeft), hash.Add(seen.move);
    }
  }
  return hash.h;
}

// Gives the names in walk order, and an empty list when the snapshots agree.
std::vector<std::string> FightSnapshot::Differences(const FightSnapshot& other) const {
  // Both walks visit the same fields in the same order while their queue and round counts agree;
  // where a count differs, the count itself is reported and the walk stops comparing there.
  std::vector<std::pair<std::string, std::uint64_t>> mine, theirs;
  VisitFields(*this, [&mine](const std::string& name, auto value) { mine.emplace_back(name, Bits(value)); });
  VisitFields(other, [&theirs](const std::string& name, auto value) { theirs.emplace_back(name, Bits(value)); });
  std::vector<std::string> names;
  const size_t n = std::min(mine.size(), theirs.size());
  for (size_t i = 0; i < n; ++i) {
    // With one queued input here and two in the other, the counts differ first and are listed; two
    // visits of three parts later this side is at ai.nextDecision while the other is at queue[1].
    // That name is listed too, and the walk ends, since from there on equal positions no longer
    // mean equal fields.
    if (mine[i].first != theirs[i].first) {
      names.push_back(mine[i].first);
      break;
    }
    if (mine[i].second != theirs[i].second && (names.empty() || names.back() != mine[i].first)) {
      names.push_back(mine[i].first);
    }
  }
  if (mine.size() != theirs.size() && names.empty()) names.push_back("length");
  return names;
}

}  // namespace brawlnova
