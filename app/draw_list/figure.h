#pragma once
#include <array>
#include <string>
#include <vector>

#include "draw_list/draw_list.h"
#include "draw_list/picture_book.h"

namespace brawlnova {

struct FighterState;

// A fighter's pose as joint angles (radians), seen from the side facing right.
// Limb angles are 0 hanging straight down and grow towards the front; the torso's
// lean grows forwards; `fall` turns the whole body backwards about the feet.
struct Pose {
  enum Joint {
    Torso, HeadTilt, FrontUpperArm, FrontForearm, BackUpperArm, BackForearm,
    FrontThigh, FrontShin, BackThigh, BackShin, Drop, Shift, Fall, Count
  };
  std::array<float, Count> angle{};
  float& operator[](Joint j) { return angle[j]; }
  float operator[](Joint j) const { return angle[j]; }
};

Pose Blend(const Pose& a, const Pose& b, float t);

// The named key poses ("idle", "guard", "punch", "cross", "kick", "header",
// "tackle", "special", "hit", "down", "victory"); idle for an unknown name.
const Pose& KeyPose(const std::string& name);

// The pose a fighter's state asks for: the move's key pose eased in over its
// start-up and out over its recovery, walking legs from the distance walked.
Pose TargetPose(const FighterState& fighter, const std::string& movePose, bool won, bool knockedDown, double time);

// Blends the drawn pose towards the target, frame to frame.
class FigureAnimator {
 public:
  const Pose& Advance(const Pose& target, float seconds);
  const Pose& pose() const { return pose_; }

 private:
  Pose pose_ = KeyPose("idle");
  bool started_ = false;
};

// The shapes of a figure standing at (footX, groundY), `height` pixels tall,
// facing +1 right or -1 left, in its kit.
std::vector<Shape> FigureShapes(const Pose& pose, const FighterKit& kit, float footX, float groundY, float height,
                                int facing);

}  // namespace brawlnova
