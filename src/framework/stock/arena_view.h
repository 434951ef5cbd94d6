#pragma once
#include <array>
#include <string>

#include "platform/engine/node.h"

namespace brawlnova {

// How a fighter stands in the side view; an attack names the part of the body it strikes with.
enum class FighterPose { Stand, Walk, Guard, Block, Punch, Kick, Head, Slide, Special, Hit, Down, Victory };

// One fighter as the side view shows it.
struct ArenaFighter {
  float x = 0;      // across the arena: 0 at the left wall, 1 at the right
  int facing = 1;   // +1 looks right, -1 looks left
  FighterPose pose = FighterPose::Stand;
  bool striking = false;  // the attack can land now (arm or leg out)
  int step = 0;           // counts up while the pose lasts, for walking legs
};

// The latest hit that landed, kept on view for a moment.
struct ArenaHit {
  int attacker = 0;  // 1 or 2; 0 when there is none to show
  float x = 0;       // where it landed, 0 to 1 like the fighters
  float height = 0.6f;  // how high on the body hit: 0 at the feet, 1 at the top of the head
  bool heavy = false;   // a hit that stops the fight longer: a bigger spark
  bool blocked = false;
  bool special = false;  // a special combo: its name and a burst are shown
  std::string label;     // the move's name, or the blocked word
  int stepsLeft = 0;
};

// The fight's side view in the UI tree: the HUD fills it every frame, each front
// end draws it its own way within the node's rectangle.
class ArenaView : public Component {
 public:
  std::array<ArenaFighter, 2> fighters;
  ArenaHit hit;
  std::string stageName;  // the stage fought on, for a front end that draws it
};

}  // namespace brawlnova
