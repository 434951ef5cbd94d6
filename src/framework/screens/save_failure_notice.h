#pragma once
#include "platform/engine/node.h"

namespace brawlnova {

class Canvas;
class LanguageOptions;

// A short line over whatever screen is current, telling the player that
// progress is not being saved; it removes itself after a few seconds of real
// time, so a paused game or a fade does not keep it up.
class SaveFailureNotice : public Component {
 public:
  static constexpr const char* kNodeName = "SaveFailureNotice";
  static constexpr int kSortingOrder = 1100;  // above the screens and their fade
  float seconds = 4;

  // Shows the notice under `root` in the given language (the built-in English
  // without one; a fresh notice replaces one still shown), scaled like `like`.
  static SaveFailureNotice* Show(Node& root, const Canvas& like, const LanguageOptions* language);
  void Start() override;

 private:
  Routine WaitAndRemove();
};

}  // namespace brawlnova
