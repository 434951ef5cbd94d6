/*
 * Turns a fighter's state into a side-view figure made of lines and circles. TargetPose picks or
 * mixes entries of a fixed table of key poses, FigureAnimator smooths that target from frame to
 * frame, and FigureShapes walks the joints outwards from the hips and returns coloured shapes in
 * window pixels. The pose table is built once and only read afterwards, so the one thing that
 * lasts between frames is the animator's current pose.
 */
#include "draw_list/figure.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "framework/fight/fight.h"

namespace brawlnova {

namespace {

// Joints left out of the list stay at 0, because Pose zero-initialises its array; a pose lists
// only what differs from an upright figure with hanging limbs.
Pose Make(std::initializer_list<std::pair<Pose::Joint, float>> values) {
  Pose p;
  for (const auto& [joint, value] : values) p[joint] = value;
  return p;
}

const std::map<std::string, Pose>& Poses() {
  using J = Pose::Joint;
  // Forearm and shin angles are relative to the limb they hang from: "punch" has its front upper
  // arm at 1.62 and forearm at 0, a straight arm just past horizontal. Drop and Shift are
  // fractions of the figure's height, and a negative Drop, as in "special", raises the hips.
  // "idle" must stay in the table, since KeyPose falls back on it through at(), which throws for a
  // missing key.
  static const std::map<std::string, Pose> poses{
      {"idle", Make({{J::Torso, 0.12f}, {J::FrontUpperArm, 0.9f}, {J::FrontForearm, 1.7f}, {J::BackUpperArm, 0.5f},
                     {J::BackForearm, 1.9f}, {J::FrontThigh, 0.3f}, {J::FrontShin, -0.15f}, {J::BackThigh, -0.3f},
                     {J::BackShin, -0.15f}, {J::Drop, 0.03f}})},
      {"guard", Make({{J::Torso, -0.05f}, {J::HeadTilt, 0.2f}, {J::FrontUpperArm, 1.2f}, {J::FrontForearm, 2.6f},
                      {J::BackUpperArm, 1.0f}, {J::BackForearm, 2.7f}, {J::FrontThigh, 0.35f}, {J::FrontShin, -0.4f},
                      {J::BackThigh, -0.25f}, {J::BackShin, -0.4f}, {J::Drop, 0.07f}})},
      {"punch", Make({{J::Torso, 0.28f}, {J::FrontUpperArm, 1.62f}, {J::FrontForearm, 0.0f}, {J::BackUpperArm, 0.4f},
                      {J::BackForearm, 2.1f}, {J::FrontThigh, 0.45f}, {J::FrontShin, -0.3f}, {J::BackThigh, -0.45f},
                      {J::BackShin, 0.0f}, {J::Drop, 0.05f}, {J::Shift, 0.06f}})},
      {"cross", Make({{J::Torso, 0.4f}, {J::FrontUpperArm, 0.6f}, {J::FrontForearm, 1.9f}, {J::BackUpperArm, 1.65f},
                      {J::BackForearm, 0.0f}, {J::FrontThigh, 0.5f}, {J::FrontShin, -0.35f}, {J::BackThigh, -0.5f},
                      {J::BackShin, 0.0f}, {J::Drop, 0.06f}, {J::Shift, 0.1f}})},
      {"kick", Make({{J::Torso, -0.3f}, {J::FrontUpperArm, -0.3f}, {J::FrontForearm, 1.2f}, {J::BackUpperArm, 0.9f},
                     {J::BackForearm, 1.4f}, {J::FrontThigh, 1.45f}, {J::FrontShin, 0.0f}, {J::BackThigh, -0.1f},
                     {J::BackShin, 0.0f}, {J::Shift, 0.02f}})},
      {"header", Make({{J::Torso, 0.75f}, {J::HeadTilt, 0.3f}, {J::FrontUpperArm, -0.4f}, {J::FrontForearm, 0.6f},
                       {J::BackUpperArm, -0.6f}, {J::BackForearm, 0.6f}, {J::FrontThigh, 0.6f}, {J::FrontShin, -0.6f},
                       {J::BackThigh, -0.5f}, {J::BackShin, -0.2f}, {J::Drop, 0.06f}, {J::Shift, 0.14f}})},
      {"tackle", Make({{J::Torso, -0.75f}, {J::FrontUpperArm, -0.8f}, {J::FrontForearm, 0.4f}, {J::BackUpperArm, -1.3f},
                       {J::BackForearm, 0.2f}, {J::FrontThigh, 1.2f}, {J::FrontShin, 0.0f}, {J::BackThigh, 1.3f},
                       {J::BackShin, -2.2f}, {J::Drop, 0.3f}, {J::Shift, 0.3f}})},
      {"special", Make({{J::Torso, -0.9f}, {J::HeadTilt, -0.3f}, {J::FrontUpperArm, 2.4f}, {J::FrontForearm, 0.3f},
                        {J::BackUpperArm, -1.8f}, {J::BackForearm, 0.3f}, {J::FrontThigh, 2.1f}, {J::FrontShin, 0.0f},
                        {J::BackThigh, 0.7f}, {J::BackShin, -1.7f}, {J::Drop, -0.22f}, {J::Shift, 0.2f}})},
      {"hit", Make({{J::Torso, -0.4f}, {J::HeadTilt, -0.45f}, {J::FrontUpperArm, -0.5f}, {J::FrontForearm, 0.8f},
                    {J::BackUpperArm, -0.8f}, {J::BackForearm, 0.7f}, {J::FrontThigh, 0.2f}, {J::FrontShin, -0.2f},
                    {J::BackThigh, -0.45f}, {J::BackShin, -0.3f}, {J::Drop, 0.04f}, {J::Shift, -0.08f}})},
      {"down", Make({{J::Torso, -0.1f}, {J::HeadTilt, -0.2f}, {J::FrontUpperArm, 2.6f}, {J::FrontForearm, 0.3f},
                     {J::BackUpperArm, 2.2f}, {J::BackForearm, 0.5f}, {J::FrontThigh, 0.3f}, {J::FrontShin, -0.6f},
                     {J::BackThigh, 0.1f}, {J::BackShin, -0.2f}, {J::Drop, 0.0f}, {J::Fall, 1.48f},
                     {J::Shift, -0.35f}})},
      {"victory", Make({{J::Torso, -0.08f}, {J::HeadTilt, -0.25f}, {J::FrontUpperArm, 2.95f}, {J::FrontForearm, 0.25f},
                        {J::BackUpperArm, 0.35f}, {J::BackForearm, 1.6f}, {J::FrontThigh, 0.12f},
                        {J::FrontShin, 0.0f}, {J::BackThigh, -0.12f}, {J::BackShin, 0.0f}})},
  };
  return poses;
}

// Slow at both ends and fastest in the middle, so a strike neither starts nor settles with a jerk:
// 0.25 gives 0.156 and 0.5 gives 0.5. The clamp lets callers pass ratios outside 0..1.
float Ease(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// Scales the colour channels and keeps alpha; the cap at 255 stops a factor above 1 from
// overflowing the byte.
DrawColor Shade(DrawColor c, float f) {
  return DrawColor{static_cast<std::uint8_t>(std::min(255.0f, c.r * f)), static_cast<std::uint8_t>(std::min(255.0f, c.g * f)),
                   static_cast<std::uint8_t>(std::min(255.0f, c.b * f)), c.a};
}

}  // namespace

// Mixes every entry linearly, Drop, Shift and Fall included, without wrapping angles round the
// circle. `t` is not clamped here, so callers keep it within 0..1.
Pose Blend(const Pose& a, const Pose& b, float t) {
  Pose out;
  for (size_t i = 0; i < out.angle.size(); ++i) out.angle[i] = a.angle[i] + (b.angle[i] - a.angle[i]) * t;
  return out;
}

// The reference points into the static table, so it stays valid for the whole run; callers that
// adjust a pose copy it first.
const Pose& KeyPose(const std::string& name) {
  const auto& poses = Poses();
  auto it = poses.find(name);
  return it == poses.end() ? poses.at("idle") : it->second;
}

// A knock-down outranks a win, and both outrank the fighter's action. `time` drives only the
// looping motions, the victory wave and the idle breathing.
Pose TargetPose(const FighterState& f, const std::string& movePose, bool won, bool knockedDown, double time) {
  if (knockedDown) return KeyPose("down");
  if (won) {
    Pose p = KeyPose("victory");
    p[Pose::FrontUpperArm] += 0.15f * static_cast<float>(std::sin(time * 6));
    // The absolute value keeps the drop between 0 and 0.03, so the hips dip twice for each wave of
    // the arm and never rise above standing height.
    p[Pose::Drop] = 0.03f * static_cast<float>(std::abs(std::sin(time * 6)));
    return p;
  }
  switch (f.action) {
    case FighterAction::Guarding: return KeyPose("guard");
    case FighterAction::BlockStun: {
      Pose p = KeyPose("guard");
      p[Pose::Shift] = -0.06f;
      return p;
    }
    case FighterAction::HitStun: return KeyPose("hit");
    case FighterAction::Attacking: {
      if (!f.move) break;
      const Pose& strike = KeyPose(movePose);
      const Pose& rest = KeyPose("idle");
      const float frame = static_cast<float>(std::max(0, f.moveFrame));
      // Phase lengths are raised to at least 1 because start-up and recovery are divided by below.
      const float startUp = static_cast<float>(std::max(1, f.move->startUpFrames));
      const float active = static_cast<float>(std::max(1, f.move->activeFrames));
      const float recovery = static_cast<float>(std::max(1, f.move->recoveryFrames));
      switch (f.movePhase) {
        // Start-up stops at 85% of the strike, leaving the last part to snap in when the active
        // phase begins. At frame 4 of 8 the blend is 0.5 * 0.85 = 0.425.
        case MovePhase::StartUp: return Blend(rest, strike, Ease(frame / startUp) * 0.85f);
        case MovePhase::Active: return strike;
        // moveFrame counts from the start of the move, so the earlier phases are taken off first:
        // with 8 start-up, 3 active and 12 recovery frames, frame 17 is 6 / 12, halfway back to
        // idle.
        case MovePhase::Recovery: return Blend(strike, rest, Ease((frame - startUp - active) / recovery));
        case MovePhase::None: break;
      }
      break;
    }
    case FighterAction::Walking: {
      // The stride follows the ground covered, so feet do not slide.
      Pose p = KeyPose("idle");
      // One full stride covers 2 * pi / 5.5, about 1.14 units of x. Multiplying by the facing
      // makes both sides step alike, and walking backwards runs the cycle in reverse.
      const float phase = f.x * 5.5f * static_cast<float>(f.facing);
      p[Pose::FrontThigh] = 0.05f + 0.5f * std::sin(phase);
      p[Pose::BackThigh] = 0.05f - 0.5f * std::sin(phase);
      // The shins bend in opposite halves of the cycle, and the max keeps their angle at or below
      // 0 so a knee never folds forwards.
      p[Pose::FrontShin] = -0.5f * std::max(0.0f, -std::cos(phase));
      p[Pose::BackShin] = -0.5f * std::max(0.0f, std::cos(phase));
      p[Pose::Drop] = 0.02f + 0.02f * std::abs(std::cos(phase));
      return p;
    }
    case FighterAction::Idle: break;
  }
  Pose p = KeyPose("idle");
  // Breathing: a slow bob of the guard.
  const float bob = static_cast<float>(std::sin(time * 3.2 + f.x));
  p[Pose::Drop] += 0.012f * bob;
  p[Pose::FrontForearm] += 0.08f * bob;
  return p;
}

// The first call takes the target as it is, so a new figure does not swing in from idle. The
// returned reference is to the animator's own pose, which the next call changes.
const Pose& FigureAnimator::Advance(const Pose& target, float seconds) {
  if (!started_) {
    pose_ = target;
    started_ = true;
    return pose_;
  }
  // Near the target within a few frames at any frame rate.
  const float t = 1.0f - std::exp(-std::max(0.0f, seconds) * 22.0f);
  pose_ = Blend(pose_, target, t);
  return pose_;
}

// The shapes come back in painting order, so reordering the calls below changes which limb covers
// which.
std::vector<Shape> FigureShapes(const Pose& pose, const FighterKit& kit, float footX, float groundY, float height,
                                int facing) {
  // Body proportions as fractions of the height.
  const float shin = 0.25f, thigh = 0.25f, torso = 0.3f, upperArm = 0.16f, forearm = 0.16f, headR = 0.075f;
  const float s = height, dir = facing >= 0 ? 1.0f : -1.0f;
  // Points in figure space (x forward, y up, units of height), then turned by the fall.
  const float fall = pose[Pose::Fall];
  // The order matters: the fall is applied first, then Shift, so a fallen body still slides along
  // the ground. `dir` mirrors the figure, and y is subtracted because window y grows downwards.
  // With a Fall of 1.48, a point 0.9 above the feet lands about 0.9 behind them and 0.08 up.
  const auto toScreen = [&](float x, float y) {
    const float c = std::cos(fall), sn = std::sin(fall);
    // The fall turns backwards about the feet.
    const float rx = x * c - y * sn, ry = x * sn + y * c;
    return DrawPoint{footX + dir * (rx + pose[Pose::Shift]) * s, groundY - ry * s};
  };
  const auto limb = [](float x, float y, float angle, float length) {
    // Angle 0 hangs down, growing towards the front.
    return std::pair<float, float>{x + std::sin(angle) * length, y - std::cos(angle) * length};
  };
  // Drop only moves the hips and nothing pins the feet to the ground, so a pose's Drop and leg
  // angles have to be tuned together.
  const float hipY = shin + thigh - pose[Pose::Drop];
  const float hipX = 0;
  const float lean = pose[Pose::Torso];
  const float neckX = hipX + std::sin(lean) * torso, neckY = hipY + std::cos(lean) * torso;
  const float tilt = lean + pose[Pose::HeadTilt];
  const float headX = neckX + std::sin(tilt) * (headR + 0.025f), headY = neckY + std::cos(tilt) * (headR + 0.025f);

  std::vector<Shape> shapes;
  const auto line = [&](std::pair<float, float> a, std::pair<float, float> b, float width, DrawColor color) {
    Shape sh;
    sh.kind = Shape::Kind::Line;
    sh.points = {toScreen(a.first, a.second), toScreen(b.first, b.second)};
    sh.width = width * s;
    sh.color = color;
    shapes.push_back(std::move(sh));
  };
  const auto circle = [&](float x, float y, float r, DrawColor color) {
    Shape sh;
    sh.kind = Shape::Kind::Circle;
    sh.center = toScreen(x, y);
    sh.radius = r * s;
    sh.color = color;
    shapes.push_back(std::move(sh));
  };
  const auto leg = [&](float thighAngle, float shinAngle, float shade) {
    const auto knee = limb(hipX, hipY, thighAngle, thigh);
    const auto ankle = limb(knee.first, knee.second, thighAngle + shinAngle, shin);
    line({hipX, hipY}, knee, 0.085f, Shade(kit.shorts, shade));
    line(knee, ankle, 0.06f, Shade(kit.trim, shade));
    // The boot points forwards along the ground.
    const auto toe = limb(ankle.first, ankle.second, thighAngle + shinAngle + 1.57f, 0.07f);
    line(ankle, toe, 0.06f, Shade(kit.feet, shade));
  };
  const auto arm = [&](float upperAngle, float foreAngle, float shade) {
    const float shoulderX = neckX - std::sin(lean) * 0.03f, shoulderY = neckY - std::cos(lean) * 0.03f;
    const auto elbow = limb(shoulderX, shoulderY, upperAngle, upperArm);
    const auto hand = limb(elbow.first, elbow.second, upperAngle + foreAngle, forearm);
    line({shoulderX, shoulderY}, elbow, 0.065f, Shade(kit.body, shade));
    line(elbow, hand, 0.05f, Shade(kit.skin, shade));
    circle(hand.first, hand.second, 0.032f, Shade(kit.skin, shade));
  };
  // Back limbs first and darker, then the body, then the front limbs.
  arm(pose[Pose::BackUpperArm], pose[Pose::BackForearm], 0.7f);
  leg(pose[Pose::BackThigh], pose[Pose::BackShin], 0.7f);
  // Both legs are drawn before the torso, which covers the hip joint; only the front arm goes over
  // the body.
  leg(pose[Pose::FrontThigh], pose[Pose::FrontShin], 1.0f);
  line({hipX, hipY}, {neckX, neckY}, 0.15f, kit.body);
  line({hipX + std::sin(lean) * 0.05f, hipY + std::cos(lean) * 0.05f}, {neckX, neckY}, 0.02f, kit.trim);
  circle(headX, headY, headR, kit.skin);
  // Hair on the back and top of the head; the headband when one is worn.
  circle(headX - std::cos(tilt) * 0.02f, headY + 0.025f, headR * 0.8f, kit.hair);
  // A smaller skin circle hides most of the hair circle, leaving a rim at the back and top.
  circle(headX + std::sin(tilt) * 0.012f, headY - 0.005f, headR * 0.78f, kit.skin);
  // Zero alpha in kit.head means no headband. The band runs at right angles to the head's tilt, so
  // it turns with the head.
  if (kit.head.a > 0) {
    line({headX - std::cos(tilt) * headR * 0.95f, headY + std::sin(tilt) * headR * 0.95f + 0.02f},
         {headX + std::cos(tilt) * headR * 0.95f, headY - std::sin(tilt) * headR * 0.95f + 0.02f}, 0.03f, kit.head);
  }
  arm(pose[Pose::FrontUpperArm], pose[Pose::FrontForearm], 1.0f);
  return shapes;
}

}  // namespace brawlnova
