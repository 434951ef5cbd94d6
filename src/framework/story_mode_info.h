#pragma once
#include <vector>

namespace brawlnova {

// The story settings: which fighter positions the story and versus selections offer.
struct StoryModeInfo {
  std::vector<int> selectableCharactersInStoryMode;
  std::vector<int> selectableCharactersInVersusMode;
};

}  // namespace brawlnova
