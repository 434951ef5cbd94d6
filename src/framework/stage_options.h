#pragma once
#include <string>

namespace brawlnova {

// One fighting stage of the configuration.
struct StageOptions {
  std::string stageName;
  std::string music;
  float width = 12.0f;  // arena width in arena units
  std::string screenshot;  // the picture the pre-battle and stage screens show
};

}  // namespace brawlnova
