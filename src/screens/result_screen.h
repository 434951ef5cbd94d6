#pragma once
#include <functional>

#include "framework/stock/stock_flows.h"

namespace brawlnova {

class ShopTopBar;

// A story picture page, or (isBeforeScreen false) the after-battle result screen:
// the experience of the fight just won, credited with a count-up when the player
// leaves for a shop or goes on, and once per fight a rewarded video for coins.
class StoryModeTextureScreen : public StoryModeScreen {
 public:
  Node* allPanel = nullptr;
  Node* mainPanel = nullptr;
  Node* watchVideoPanel = nullptr;
  Node* earnedRewardPanel = nullptr;
  Text* wonBattleText = nullptr;
  Text* earnedExpNumberText = nullptr;
  Image* expImage = nullptr;
  Text* continueBattleText = nullptr;
  Text* getFreeCoinMessageText = nullptr;
  Text* coinNumberText = nullptr;
  Button* getCoinButton = nullptr;
  Button* watchReplayButton = nullptr;  // plays the fight again; off when it has no replay
  ShopTopBar* shopTopBar = nullptr;
  bool isBeforeScreen = false;

  void OnShow() override;
  void DoFixedUpdate() override;
  void UpdateText() override;

  virtual void UpgradeButtonCallback();
  virtual void ComboShopButtonCallback();
  virtual void ContinueButtonCallback();
  virtual void FreeCoinButtonCallback();
  virtual void WatchVideoButtonCallback();
  virtual void OkGotCoinButtonCallback();
  virtual void CancelButtonCallback() {}
  virtual void WatchReplayButtonCallback();

 private:
  void PrepareResult();
  // Credits the fight's experience (once) with the count-up, then goes to the target.
  void CreditThen(std::function<void()> target);
  void ContinueTarget();
  // The shops' back action: this screen again, in the mode's way.
  static std::function<void()> BackToResult();
  Routine ShowRewardPanelLater();
  bool leaving_ = false;
};

void RegisterResultScreen(TemplateRegistry& registry);

}  // namespace brawlnova
