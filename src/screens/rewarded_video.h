#pragma once
#include <functional>

#include "platform/engine/node.h"

namespace brawlnova {

// Where screens ask for a rewarded video. Until an advert manager answers, every
// request reports "not watched"; tests and bots may install an answer of their own.
class RewardedVideoSeam : public Component {
 public:
  // Returns whether the video was watched to the end; unset means not watched.
  std::function<bool()> watch;
  int requests = 0;
};

// The running game's seam (created on first use).
RewardedVideoSeam& RewardedVideos();

// Shows a rewarded video: runs onComplete when it was watched to the end, else
// onIncomplete. Either may be empty.
void ShowRewardedVideo(const std::function<void()>& onComplete, const std::function<void()>& onIncomplete);

}  // namespace brawlnova
