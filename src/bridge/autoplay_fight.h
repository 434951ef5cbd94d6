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

}  // namespace brawlnova
