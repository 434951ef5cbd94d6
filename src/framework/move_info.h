#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace brawlnova {

// The framework's input buttons; the game binds its two special combos to Button6 and Button7.
enum class ButtonPress : std::uint8_t { Button1, Button2, Button3, Button4, Button5, Button6, Button7, Button8 };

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
  float range = 0.5f;          // reach in arena units, from the attacker's body to the other's
  int hitStunFrames = 14;      // frames the fighter hit cannot act
  int blockStunFrames = 8;     // frames a fighter who blocked it cannot act
  float pushBackOnHit = 0.3f;  // how far the fighter hit is pushed away
  float pushBackOnBlock = 0.4f;  // how far a fighter who blocked it is pushed away
  bool guardable = true;       // whether a guard stops it
  int hitStopFrames = 4;       // frames both fighters freeze when it lands (half on a block)
  float advance = 0;           // how far the attacker travels toward the other until its hit is over
  float hitHeight = 0.7f;      // where it lands on the body, as a share of its height from the feet
  float gaugeGain = 5.0f;      // gauge given to the attacker on a hit (the defender gets half)
};

}  // namespace brawlnova
