/*
 * Hands a screen's video request to the live advert service, wrapping both callbacks so that an
 * answer arriving after the screen changed is dropped.
 */
#include "screens/rewarded_video.h"

#include "framework/fight_hub.h"
#include "framework/services.h"
#include "platform/ads/advert_service.h"

namespace brawlnova {

void ShowRewardedVideo(GameScreen* owner, std::function<void()> onComplete, std::function<void()> onIncomplete) {
  AdvertService* ads = AdvertService::Live();
  if (!ads) {
    WriteLog("rewarded video requested (no ads manager)");
    if (onIncomplete) onIncomplete();
    return;
  }
  auto guarded = [owner](std::function<void()> action) {
    return [owner, action = std::move(action)] {
      // Callers may pass an empty function for an outcome they ignore, hence the first test.
      if (action && FightHub::currentScreen() == owner) action();
    };
  };
  ads->ShowRewarded(guarded(std::move(onComplete)), guarded(std::move(onIncomplete)));
}

}  // namespace brawlnova
