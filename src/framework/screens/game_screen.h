#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/node.h"
#include "platform/ui/widgets.h"

namespace brawlnova {

class ExpAndCoinConfigs;
class LanguageOptions;
class NumberCountingAnimation;
class PlayerExperience;

// The base of every full-screen page. The hub creates a screen from its template,
// calls OnShow, ticks DoFixedUpdate while it is current and calls OnHide before
// destroying it. A screen keeps nothing between two showings.
class GameScreen : public Component {
 public:
  Canvas* canvas = nullptr;
  LanguageOptions* currentLanguage = nullptr;
  ExpAndCoinConfigs* playerVariable = nullptr;
  PlayerExperience* playerExperience = nullptr;
  NumberCountingAnimation* numberCountingAnimation = nullptr;

  virtual void DoFixedUpdate() {}
  virtual bool IsVisible() { return node().activeInHierarchy(); }
  virtual void OnHide() {}
  virtual void OnShow();
  virtual void SelectOption(int /*option*/, int /*player*/) {}
  virtual void UpdateText() {}

  // Writes a localized string into a label in the current language's font, with
  // each "%n%" as a line feed. An empty label is ignored.
  void SetTextLanguage(Text* text, const std::string& str);
  void SetTextLanguage(const std::vector<Text*>& texts, const std::string& str);

  // The action handed over by ShowScreen; screens that lead on to a given next
  // screen (or back to a caller) keep it, the others ignore it.
  virtual void TakeScreenAction(std::function<void()> /*action*/) {}
};

}  // namespace brawlnova
