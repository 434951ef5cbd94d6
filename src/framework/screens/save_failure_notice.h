#pragma once
#include "platform/engine/node.h"

namespace brawlnova {

class Canvas;

// A short line over whatever screen is current, telling the player that
// progress is not being saved; it removes itself after a few seconds of real
// time, so a paused game or a fade does not keep it up.
class SaveFailureNotice : public Component {
 public:
  static constexpr const char* kNodeName = "SaveFailureNotice";
  static constexpr const char* kTextName = "progressNotSaved";
  static constexpr int kSortingOrder = 1100;  // above the screens and their fade
  float seconds = 4;

  // Shows the notice under `root` (a fresh one replaces one still shown),
  // scaled like `like`. Returns its component.
  static SaveFailureNotice* Show(Node& root, const Canvas& like);
  void Start() override;

 private:
  Routine WaitAndRemove();
};

}  // namespace brawlnova
