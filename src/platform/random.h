#pragma once
#include <cstdint>
#include <random>

namespace brawlnova {

// The global random generator: uniform integers in [0, n), reproducible from a seed.
class Random {
 public:
  explicit Random(std::uint64_t seed = std::random_device{}()) : engine_(seed) {}

  void Seed(std::uint64_t seed) { engine_.seed(seed); }

  // Uniform in [0, n); 0 when n <= 0. Rejection sampling keeps it unbiased and
  // identical on every standard library.
  int Range(int n);

 private:
  std::mt19937_64 engine_;
};

}  // namespace brawlnova
