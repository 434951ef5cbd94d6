#pragma once
#include <functional>

namespace brawlnova {

class GameScreen;

// Asks the advert manager for a rewarded video on behalf of a screen: onComplete
// runs when it was watched to its reward, onIncomplete otherwise, and neither
// once the screen is no longer the current one (the answer comes frames later).
// Without a manager nothing is shown and onIncomplete runs at once.
void ShowRewardedVideo(GameScreen* owner, std::function<void()> onComplete, std::function<void()> onIncomplete);

}  // namespace brawlnova
