/*
 * Helpers shared by the screens around a fight, together with the placeholder shop page. The
 * page's Back button and the cancel key both end in BackButtonCallback, which acts once.
 */
#include "screens/flow_support.h"

#include <cstdlib>

#include "progression/character_info.h"
#include "framework/fight_hub.h"
#include "framework/game.h"
#include "platform/ui/component_binder.h"
#include "platform/ui/unicode_text.h"
#include "framework/screens/screen_navigation.h"

namespace brawlnova {

void ShopComingScreen::OnShow() {
  GameScreen::OnShow();
  ScreenNavigation::HighlightOption(this, ScreenNavigation::FindFirstSelectable(this));
}

void ShopComingScreen::DoFixedUpdate() {
  ScreenNavigation::DefaultNavigationSystem(this, "", "", [this] { BackButtonCallback(); });
}

// left_ is set before the action runs, so a second press cannot start another screen change.
void ShopComingScreen::BackButtonCallback() {
  if (left_) return;
  left_ = true;
  if (backAction) {
    backAction();
  } else {
    FightHub::StartMainMenuScreen();
  }
}

// Each pair of digits becomes one channel from 0 to 1. "#FF8000" gives 1, 128/255 (about 0.5) and
// 0, and alpha keeps its preset 1 because there is no fourth pair.
Color ColorFromHex(const std::string& hex) {
  if ((hex.size() != 7 && hex.size() != 9) || hex[0] != '#') return Color{};
  float channels[4] = {1, 1, 1, 1};
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    const std::string pair = hex.substr(i + 1, 2);
    char* end = nullptr;
    const long value = std::strtol(pair.c_str(), &end, 16);
    // strtol stops at the first character it can't use, so a pair such as "4G" ends early and the
    // whole text counts as white.
    if (end != pair.c_str() + 2) return Color{};
    channels[i / 2] = static_cast<float>(value) / 255.0f;
  }
  return Color{channels[0], channels[1], channels[2], channels[3]};
}

void ShowPicture(Image* image, const CharacterInfo* fighter) {
  if (!image || !fighter) return;
  image->sprite = fighter->portrait;
}

std::string UpperText(const std::string& text) { return ToUpperCase(text); }

void FadeInFromBlack(float seconds) {
  ScreenHub& hub = Game::Current().screens;
  if (seconds <= 0 || !hub.runner || !hub.runner->isActiveAndEnabled()) return;
  // A transition still running would go on changing the same overlay, so it is stopped before the
  // new one starts.
  if (hub.transition) hub.runner->StopRoutine(hub.transition);
  // Made opaque at once, so the view is already black when the fade begins.
  if (hub.fade) hub.fade->color.a = 1;
  hub.transition = hub.runner->StartRoutine(hub.runner->Transition(0, seconds, [] {}));
}

void RegisterFlowSupport(TemplateRegistry& registry) {
  ComponentBinder<PanelSwitch>(registry, "PanelSwitch")
      .Handler("Show", &PanelSwitch::Show)
      .Handler("Hide", &PanelSwitch::Hide);
  registry.AddScreenClass<ShopComingScreen>("ShopComingScreen", "GameScreen")
      .Handler("BackButtonCallback", &ShopComingScreen::BackButtonCallback);
}

}  // namespace brawlnova
