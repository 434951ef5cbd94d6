#pragma once
#include <string>
#include <vector>

namespace brawlnova {

// The framework's input buttons; the game binds its two special combos to Button6 and Button7.
enum class ButtonPress { Button1, Button2, Button3, Button4, Button5, Button6, Button7, Button8 };

// One move of a fighter: what the game reads and writes (name, gauge cost,
// buttons) and the frame data the fight plays it with.
struct MoveInfo {
  std::string moveName;
  std::string animationClip;   // the clip a preview model plays for the move
  int gaugeUsage = 0;
  std::vector<ButtonPress> buttonExecution{ButtonPress::Button1};

  int damage = 50;             // life points taken from the fighter hit
  int startUpFrames = 6;       // frames before the hit can land
  int activeFrames = 4;        // frames the hit can land
  int recoveryFrames = 10;     // frames after, while the attacker cannot act
  float range = 1.2f;          // reach in arena units
  int hitStunFrames = 14;      // frames the fighter hit cannot act
  float gaugeGain = 5.0f;      // gauge given to the attacker on a hit (the defender gets half)
};

}  // namespace brawlnova
