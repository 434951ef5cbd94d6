/*
 * Each Start method passes its arguments by value to a coroutine, which waits, moves its own
 * counters by one and writes the labels until the count is done. Several animations can therefore
 * run on one component without disturbing each other's numbers, though two that are given the same
 * label overwrite each other's text. The state shared between them is runCallback, which the
 * routine with a follow-up reads and sets.
 */
#include "ui/number_counting_animation.h"

#include <cmath>
#include <string>

#include "platform/engine/engine.h"
#include "platform/saturating.h"

namespace brawlnova {

namespace {
// A null label is skipped, so a gain can count on just one of its two labels.
void Write(Text* label, long long value) {
  if (label) label->text = std::to_string(value);
}
}  // namespace

void NumberCountingAnimation::StartGainingNumberAnimationCoroutine(float timeBeforeRunCallback, int increasedValue,
                                                                   int decreasedValue, Text* increasedText,
                                                                   Text* decreasedText,
                                                                   std::function<void()> callback) {
  StartRoutine(GainWithFollowUp(timeBeforeRunCallback, increasedValue, decreasedValue, increasedText, decreasedText,
                                std::move(callback)));
}

void NumberCountingAnimation::StartGainingNumberAnimationCoroutine(int increasedValue, int decreasedValue,
                                                                   Text* increasedText, Text* decreasedText) {
  StartRoutine(Gain(increasedValue, decreasedValue, increasedText, decreasedText));
}

void NumberCountingAnimation::StartSpendingAnimationCoroutine(float speed, float basedValue,
                                                              float totalSpendingValue, Text* spendingText) {
  StartRoutine(Spend(speed, basedValue, totalSpendingValue, spendingText));
}

// The follow-up runs when elapsed reaches timeBeforeRunCallback or when down reaches zero,
// whichever comes first; after an early follow-up the counting goes on. If down starts at zero,
// the callback runs at once and neither label is written.
Routine NumberCountingAnimation::GainWithFollowUp(float timeBeforeRunCallback, int up, int down,
                                                  Text* increasedText, Text* decreasedText,
                                                  std::function<void()> callback) {
  float elapsed = 0;
  while (true) {
    if (down <= 0) {
      if (!runCallback && callback) {
        runCallback = true;  // at most one follow-up per component
        callback();
      }
      co_return;
    }
    co_await Seconds{animationSpeed};
    up = SaturatedAdd(up, 1);  // a pool already at the limit stays there
    --down;
    elapsed += static_cast<float>(engine()->deltaTime());
    Write(increasedText, up);
    Write(decreasedText, down);
    if (elapsed >= timeBeforeRunCallback && !runCallback && callback) {
      runCallback = true;
      callback();
    }
  }
}

Routine NumberCountingAnimation::Gain(int up, int down, Text* increasedText, Text* decreasedText) {
  while (down > 0) {
    co_await Seconds{animationSpeed};
    up = SaturatedAdd(up, 1);
    --down;
    Write(increasedText, up);
    Write(decreasedText, down);
  }
}

Routine NumberCountingAnimation::Spend(float speed, float basedValue, float totalSpendingValue, Text* spendingText) {
  float counter = basedValue;
  // A base of 100 and a total of 3 write 99, 98 and 97, then stop because 97 > 97 is false. A
  // total of zero or less writes nothing.
  while (counter > basedValue - totalSpendingValue) {
    co_await Seconds{speed};
    counter -= 1;
    Write(spendingText, SaturatedInt(static_cast<double>(counter)));
  }
}

}  // namespace brawlnova
