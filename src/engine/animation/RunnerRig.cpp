/*
 * Turns the animator's state into joint transforms. Evaluate is the pure half: it maps a pose
 * name, a time and a speed to offsets. Bind and Apply are the stateful half: Bind records the
 * joints' rest transforms and Apply combines the offsets with them. LateUpdate only queues the rig
 * with RigPoser and sets owed_, so the pose is computed later, through PoseIfOwed, from the
 * animator as it stands then. Offsets go on the recorded rest transforms, not on the current ones,
 * so posing repeatedly does not accumulate.
 */
#include "engine/animation/RunnerRig.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/animation/RigPoser.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

constexpr float kTau = 6.2831853f;

float Smooth(float x) {
  // The clamp lets callers pass raw ratios such as (t - 0.9f) / 0.3f: before the window the result
  // is 0, after it 1, with zero slope at both ends.
  x = std::clamp(x, 0.0f, 1.0f);
  return x * x * (3 - 2 * x);
}

// Natural blinking: a short close every few seconds, phase from the clock so all runners do not blink at
// once.
float Blink(float t) {
  const float period = 3.7f;
  const float p = std::fmod(t, period);
  // Within the first 0.12 s of each period the value falls from 1 to 0 at p = 0.06 and climbs back
  // to 1; for the rest of the period the eye is open.
  return p < 0.12f ? std::abs(p - 0.06f) / 0.06f : 1.0f;
}

RigPose Idle(float t) {
  RigPose p;
  const float s = std::sin(t * kTau * 0.7f);
  p.bodyOffset.y = 0.015f * s;
  // Width shrinks while height grows, so breathing reads as a stretch and not as a change of size.
  p.bodyScale = Vec3(1.0f - 0.015f * s, 1.0f + 0.02f * s, 1.0f - 0.015f * s);
  p.armL = Vec3(0, 0, 8 + 4 * s);
  p.armR = Vec3(0, 0, -8 - 4 * s);
  p.eyeOpen = Blink(t);
  return p;
}

RigPose Run(float t, float speed) {
  RigPose p;
  // Stride rate in cycles per second grows with speed within limits: 5 m/s gives 1.1 + 1.1 = 2.2,
  // standing still gives the floor of 1.2, and the cap of 3.6 is reached a little above 11 m/s.
  const float freq = std::clamp(1.1f + 0.22f * speed, 1.2f, 3.6f);
  const float ph = t * kTau * freq;
  const float swing = std::sin(ph);
  // The body is highest when swing is 0, as the legs pass each other, and lowest at full stride;
  // the absolute value makes that two bobs per cycle, one per step.
  p.bodyOffset.y = 0.07f * std::abs(std::cos(ph));
  p.bodyEuler = Vec3(12.0f, 6.0f * swing, 3.0f * swing);
  p.legL = Vec3(-45.0f * swing, 0, 0);
  p.legR = Vec3(45.0f * swing, 0, 0);
  // Each arm swings against the leg on its own side: with swing = 1 the left leg is at -45 degrees
  // and the left arm at 55.
  p.armL = Vec3(55.0f * swing, 0, 12);
  p.armR = Vec3(-55.0f * swing, 0, -12);
  p.eyeOpen = Blink(t + 1.3f);
  return p;
}

}  // namespace

// Blends component by component, with t = 0 giving a and t = 1 giving b. Angles are mixed as plain
// degrees, so a tumble at 360 blended halfway to rest stands at 180, although both ends look
// alike. t is not clamped here.
RigPose RigPose::Lerp(const RigPose& a, const RigPose& b, float t) {
  RigPose r;
  r.bodyOffset = glm::mix(a.bodyOffset, b.bodyOffset, t);
  r.bodyEuler = glm::mix(a.bodyEuler, b.bodyEuler, t);
  r.bodyScale = glm::mix(a.bodyScale, b.bodyScale, t);
  r.armL = glm::mix(a.armL, b.armL, t);
  r.armR = glm::mix(a.armR, b.armR, t);
  r.legL = glm::mix(a.legL, b.legL, t);
  r.legR = glm::mix(a.legR, b.legR, t);
  r.eyeOpen = a.eyeOpen + (b.eyeOpen - a.eyeOpen) * t;
  return r;
}

RigPose RunnerRig::Evaluate(std::string_view pose, float t, float speed) {
  if (pose == "locomotion") {
    // The run takes over gradually up to 2.5 m/s: at 1.25 m/s the ratio is 0.5 and k is 0.5, an
    // even mix of idle and run. The sign of the speed is dropped, so moving backwards uses the
    // same cycle.
    const float k = Smooth(std::abs(speed) / 2.5f);
    if (k <= 0.0f) return Idle(t);
    return RigPose::Lerp(Idle(t), Run(t, std::abs(speed)), k);
  }
  if (pose == "idle") return Idle(t);
  if (pose == "run") return Run(t, speed);
  RigPose p;
  if (pose == "jump") {
    // Crouch, spring up stretched with arms high, tuck at the top, open for landing.
    const float crouch = t < 0.12f ? Smooth(t / 0.12f) : 1.0f - Smooth((t - 0.12f) / 0.1f);
    // air rises from 0.1 to 0.3 s and falls from 0.6 to 0.9 s, overlapping the end of the crouch,
    // which is gone by 0.22 s. At t = 0.45 crouch is 0 and air is 1, giving a body scale of (0.95,
    // 1.1, 0.95) and arms at 150 degrees.
    const float air = Smooth((t - 0.1f) / 0.2f) * (1.0f - Smooth((t - 0.6f) / 0.3f));
    p.bodyScale = Vec3(1 + 0.12f * crouch - 0.05f * air, 1 - 0.18f * crouch + 0.1f * air,
                       1 + 0.12f * crouch - 0.05f * air);
    p.bodyEuler = Vec3(-8.0f * air, 0, 0);
    p.armL = Vec3(0, 0, 20 + 130 * air);
    p.armR = Vec3(0, 0, -20 - 130 * air);
    p.legL = Vec3(-35.0f * air, 0, 0);
    p.legR = Vec3(20.0f * air, 0, 0);
    return p;
  }
  if (pose == "tumble") {
    // A forward roll around the belly.
    const float k = Smooth(t / 0.8f);
    // A full turn ends in the orientation it began with, so holding the pose after 0.8 s shows an
    // upright body; the lift below peaks halfway and returns to about 0.
    p.bodyEuler = Vec3(360.0f * k, 0, 0);
    p.bodyOffset = Vec3(0, 0.35f * std::sin(k * 3.14159f), 0);
    p.armL = Vec3(-60, 0, 30);
    p.armR = Vec3(-60, 0, -30);
    p.legL = p.legR = Vec3(-70, 0, 0);
    p.eyeOpen = 0.2f;
    return p;
  }
  if (pose == "knocked") {
    // Flat on the back, dizzy wobble.
    const float fall = Smooth(t / 0.25f);
    const float wob = std::sin(t * kTau * 1.4f);
    // The wobble is multiplied by fall, so it grows in as the body goes down.
    p.bodyEuler = Vec3(-78.0f * fall, 0, 6.0f * wob * fall);
    p.bodyOffset = Vec3(0, -0.2f * fall, -0.35f * fall);
    p.armL = Vec3(0, 0, 70 * fall + 10 * wob);
    p.armR = Vec3(0, 0, -70 * fall + 10 * wob);
    p.legL = Vec3(-60 * fall, 0, 10);
    p.legR = Vec3(-50 * fall, 0, -10);
    p.eyeOpen = 0.15f;
    return p;
  }
  // The absolute sine gives two hops per cycle, 2.5 a second, while the body's turn runs at 0.625
  // cycles a second, one full sway every four hops.
  if (pose == "win") {
    // Hop with arms up and a happy wiggle.
    const float hop = std::abs(std::sin(t * kTau * 1.25f));
    const float wave = std::sin(t * kTau * 2.5f);
    p.bodyOffset = Vec3(0, 0.25f * hop, 0);
    p.bodyScale = Vec3(1 - 0.05f * hop, 1 + 0.07f * hop, 1 - 0.05f * hop);
    p.bodyEuler = Vec3(0, 15.0f * std::sin(t * kTau * 0.625f), 8.0f * wave);
    p.armL = Vec3(0, 0, 150 + 20 * wave);
    p.armR = Vec3(0, 0, -150 + 20 * wave);
    p.legL = Vec3(-20 * hop, 0, 0);
    p.legR = Vec3(-20 * hop, 0, 0);
    p.eyeOpen = Blink(t);
    return p;
  }
  if (pose == "fail") {
    // Slumped, head down, slow sad sway.
    const float k = Smooth(t / 0.4f);
    const float sway = std::sin(t * kTau * 0.5f);
    p.bodyEuler = Vec3(24.0f * k, 0, 5.0f * sway * k);
    p.bodyScale = Vec3(1 + 0.04f * k, 1 - 0.06f * k, 1 + 0.04f * k);
    p.armL = Vec3(10 * k, 0, 2);
    p.armR = Vec3(10 * k, 0, -2);
    p.eyeOpen = 0.35f;
    return p;
  }
  if (pose == "start") {
    // Ready wave with the right arm, then set.
    const float wave = std::sin(t * kTau * 2.0f);
    // Stays 1 until 0.9 s, then eases to 0 by 1.2 s, which takes the arm, the tilt and the bounce
    // back to rest together.
    const float up = 1.0f - Smooth((t - 0.9f) / 0.3f);
    p.armR = Vec3(0, 0, (-140 + 25 * wave) * up);
    p.armL = Vec3(0, 0, 10);
    p.bodyEuler = Vec3(0, 0, 4 * wave * up);
    p.bodyOffset = Vec3(0, 0.04f * std::abs(wave) * up, 0);
    p.eyeOpen = Blink(t);
    return p;
  }
  if (pose == "falling") {
    // Flailing: arms up and kicking legs.
    const float f = std::sin(t * kTau * 4.0f);
    p.bodyEuler = Vec3(-10 + 6 * f, 0, 8 * f);
    p.armL = Vec3(20 * f, 0, 140 + 25 * f);
    p.armR = Vec3(-20 * f, 0, -140 + 25 * f);
    p.legL = Vec3(40 * f, 0, 0);
    p.legR = Vec3(-40 * f, 0, 0);
    p.bodyScale = Vec3(0.95f, 1.08f, 0.95f);
    return p;
  }
  return p;
}

// Takes the joints' present local transforms as the rest pose that Apply builds on. The order of
// names must match the enum that indexes joints_.
void RunnerRig::Bind() {
  static const char* names[kCount] = {"body", "armL", "armR", "legL", "legR", "eyeL", "eyeR"};
  for (int i = 0; i < kCount; ++i) {
    Node* n = GetNode()->FindDeep(names[i]);
    // Resetting first leaves an empty handle for a joint that is not found, which Apply then
    // skips.
    joints_[i] = Joint{};
    if (!n) continue;
    joints_[i].node = Handle<Node>(n);
    joints_[i].position = n->GetTransform().LocalPosition();
    joints_[i].rotation = n->GetTransform().LocalRotation();
    joints_[i].scale = n->GetTransform().LocalScale();
  }
  bound_ = true;
}

void RunnerRig::Start() {
  Bind();
}

void RunnerRig::LateUpdate() {
  // While the pose is still owed the rig is already in the poser's list, so frames that nobody
  // draws do not add further entries.
  if (owed_) return;
  owed_ = true;
  GetScene().GetOrAddSystem<RigPoser>().Owe(*this);
}

const RigPose& RunnerRig::LastPose() {
  PoseIfOwed();
  return last_;
}

void RunnerRig::PoseIfOwed() {
  if (owed_) Apply();
}

void RunnerRig::Apply() {
  // Cleared before the early return below, so a rig without an Animator also counts as settled and
  // is not retried until the next LateUpdate.
  owed_ = false;
  // Covers a pose requested before Start has run.
  if (!bound_) Bind();
  const Animator* anim = GetComponent<Animator>();
  if (!anim) return;
  const float speed = anim->GetFloat("Speed");
  RigPose pose = Evaluate(anim->CurrentState().pose, anim->StateTime(), speed);
  // During a cross-fade both states are evaluated at their own times but with the same speed; a
  // blend weight of 0 shows the previous state and 1 the current one.
  if (const AnimatorState* prev = anim->PreviousState())
    pose = RigPose::Lerp(Evaluate(prev->pose, anim->PreviousStateTime(), speed), pose, anim->BlendWeight());
  last_ = pose;
  auto rotate = [](Joint& j, const Vec3& euler) {
    // The offset is multiplied on the right of the rest rotation, so it turns the joint about its
    // own rest axes.
    if (Node* n = j.node.Get()) n->GetTransform().SetLocalRotation(j.rotation * EulerToQuat(euler));
  };
  if (Node* body = joints_[kBody].node.Get()) {
    const Joint& j = joints_[kBody];
    body->GetTransform().SetLocalPose(j.position + pose.bodyOffset, j.rotation * EulerToQuat(pose.bodyEuler),
                                      j.scale * pose.bodyScale);
  }
  rotate(joints_[kArmL], pose.armL);
  rotate(joints_[kArmR], pose.armR);
  rotate(joints_[kLegL], pose.legL);
  rotate(joints_[kLegR], pose.legR);
  // Eyes close by flattening in height only. The floor of 0.08 keeps a thin slit even when eyeOpen
  // reaches 0 in the middle of a blink.
  for (int e : {kEyeL, kEyeR})
    if (Node* n = joints_[e].node.Get())
      n->GetTransform().SetLocalScale(joints_[e].scale * Vec3(1, std::max(0.08f, pose.eyeOpen), 1));
}

}  // namespace engine
