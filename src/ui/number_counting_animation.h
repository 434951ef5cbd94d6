#pragma once
#include <functional>

#include "platform/engine/node.h"
#include "platform/ui/widgets.h"

namespace brawlnova {

// Counts numbers on labels one unit per step: a gaining animation moves one label
// up and another down to zero; a spending animation counts one label down. Each
// running animation keeps its own counters; only runCallback is shared.
// The labels must live at least as long as this component (the same screen).
class NumberCountingAnimation : public Component {
 public:
  float animationSpeed = 0.0005f;  // seconds between two gaining steps
  bool runCallback = false;        // set once a follow-up action has run; never cleared

  void StartGainingNumberAnimationCoroutine(float timeBeforeRunCallback, int increasedValue, int decreasedValue,
                                            Text* increasedText, Text* decreasedText, std::function<void()> callback);
  void StartGainingNumberAnimationCoroutine(int increasedValue, int decreasedValue, Text* increasedText,
                                            Text* decreasedText);
  void StartSpendingAnimationCoroutine(float animationSpeed, float basedValue, float totalSpendingValue,
                                       Text* spendingText);

 private:
  Routine GainWithFollowUp(float timeBeforeRunCallback, int up, int down, Text* increasedText, Text* decreasedText,
                           std::function<void()> callback);
  Routine Gain(int up, int down, Text* increasedText, Text* decreasedText);
  Routine Spend(float speed, float basedValue, float totalSpendingValue, Text* spendingText);
};

}  // namespace brawlnova
