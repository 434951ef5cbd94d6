/*
 * Draws 64-bit values until one falls below the largest usable multiple of the bound, then takes
 * the remainder.
 */
#include "platform/random.h"

namespace brawlnova {

int Random::Range(int n) {
  if (n <= 0) return 0;
  const auto bound = static_cast<std::uint64_t>(n);
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
  std::uint64_t draw;
  do {
    draw = engine_();
  } while (draw >= limit);
  return static_cast<int>(draw % bound);
}

}  // namespace brawlnova
