#pragma once
#include <cstdint>
#include <vector>

namespace brawlnova {

// A decoded picture: rows of RGBA bytes from the top.
struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
};

}  // namespace brawlnova
