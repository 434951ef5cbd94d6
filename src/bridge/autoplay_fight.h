#pragma once
#include <cstdint>
#include <iosfwd>

namespace brawlnova {

class Game;

// Plays one computer-against-computer fight at full speed on a booted game:
// runs the data start-up, picks two fighters of the versus list by the seed,
// applies their computer stats at game begin, and prints one line per round
// and a result line to `out`. The same seed prints the same lines. Returns the
// process exit code: 0 after a fight, 1 when no fight can be set up or it has
// not ended after `maxSteps` simulation steps.
inline constexpr std::int64_t kFightAutoplayStepLimit = 20'000'000;
int RunFightAutoplay(Game& game, std::uint64_t seed, std::ostream& out,
                     std::int64_t maxSteps = kFightAutoplayStepLimit);

// The same fight, saved after every step, rolled back 8 steps and fought again:
// prints the round lines and one line that every hash agreed (0) or the first
// step that differed and the fields that did (1).
int RunFightSyncTest(Game& game, std::uint64_t seed, std::ostream& out,
                     std::int64_t maxSteps = kFightAutoplayStepLimit);

}  // namespace brawlnova
