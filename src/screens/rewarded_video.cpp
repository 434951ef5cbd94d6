#include "screens/rewarded_video.h"

#include "framework/game.h"
#include "framework/services.h"

namespace brawlnova {

namespace {
constexpr const char* kSeamNode = "RewardedVideos";
}

RewardedVideoSeam& RewardedVideos() {
  Node& root = Game::Current().engine.persistentRoot();
  if (Node* node = root.Find(kSeamNode)) {
    if (auto* seam = node->GetComponent<RewardedVideoSeam>()) return *seam;
  }
  return *root.AddChild(kSeamNode)->AddComponent<RewardedVideoSeam>();
}

void ShowRewardedVideo(const std::function<void()>& onComplete, const std::function<void()>& onIncomplete) {
  RewardedVideoSeam& seam = RewardedVideos();
  ++seam.requests;
  const bool watched = seam.watch && seam.watch();
  WriteLog(watched ? "rewarded video watched" : "rewarded video not watched");
  if (watched) {
    if (onComplete) onComplete();
  } else if (onIncomplete) {
    onIncomplete();
  }
}

}  // namespace brawlnova
