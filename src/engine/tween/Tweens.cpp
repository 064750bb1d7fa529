/*
 * Creates tweens on nodes and gives them to the TweenSystem of the node's scene. A typical call
 * refuses a null node, wraps a transform property in a getter and a setter that hold a Handle,
 * builds a Tweener through NodeVec3 or NodeAxis and passes it to Start, which returns the handle.
 * The kill and query calls find tweens again by target key or id, and only in a system that
 * already exists. The reduced motion flag is shared by all scenes.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Node.h"
#include "engine/tween/ShakeTween.h"

namespace engine {

namespace {
using Vec3Tween = Tweener<Vec3>;
using FloatTween = Tweener<float>;

// Each absolute Euler angle takes the short way (at most 180 degrees).
Vec3 ShortestEulerEnd(const Vec3& start, const Vec3& end) {
  // Works per axis and may leave the 0 to 360 range: from 350 to 10 the end becomes 370, a turn of
  // 20 degrees instead of 340 backwards.
  return start + Vec3(DeltaAngle(start.x, end.x), DeltaAngle(start.y, end.y), DeltaAngle(start.z, end.z));
}

// Accessors passed in here use their node handle without a check. They rely on the link set below,
// which TweenSystem tests before it advances a tween.
std::shared_ptr<Vec3Tween> NodeVec3(const char* kind, Node* node, Vec3Tween::Getter get,
                                    Vec3Tween::Setter set, const Vec3& to, float seconds) {
  auto t = std::make_shared<Vec3Tween>(kind, std::move(get), std::move(set), to, seconds);
  t->LinkTo(node);
  // Kill, Pause and IsTweening compare against this key; without it they could not find the tween
  // by its node.
  t->SetTargetKey(TweenTargetKey(node));
  return t;
}

// `axis` indexes the vector: 0 is x, 1 is y and 2 is z. `local` selects the parent's frame instead
// of world space.
std::shared_ptr<FloatTween> NodeAxis(const char* kind, Node* node, bool local, int axis, float to,
                                     float seconds) {
  const Handle<Node> h(node);
  auto get = [h, local, axis] {
    const Transform& tr = h->GetTransform();
    return (local ? tr.LocalPosition() : tr.Position())[axis];
  };
  auto set = [h, local, axis](const float& v) {
    Transform& tr = h->GetTransform();
    // Reads the whole position again on each write and replaces one component, so MoveX and MoveY
    // can run on the same node together.
    Vec3 p = local ? tr.LocalPosition() : tr.Position();
    p[axis] = v;
    if (local)
      tr.SetLocalPosition(p);
    else
      tr.SetPosition(p);
  };
  auto t = std::make_shared<FloatTween>(kind, get, set, to, seconds);
  t->LinkTo(node);
  t->SetTargetKey(TweenTargetKey(node));
  return t;
}
}  // namespace

TweenHandle Tweens::Refuse(const char* what) {
  Log::Error("Tweens::{}: the target is null; no tween started", what);
  return TweenHandle();
}

// The handle has to be made first, because the move leaves `tween` empty. The system is created
// here if the scene has none yet.
TweenHandle Tweens::Start(Scene& scene, std::shared_ptr<Tween> tween) {
  TweenHandle handle(tween);
  scene.GetOrAddSystem<TweenSystem>().Add(std::move(tween));
  return handle;
}

// The position is not read here. Tweener reads it when the tween begins, so after a delay or
// inside a sequence the move starts from wherever the node is by then.
TweenHandle Tweens::Move(Node* node, const Vec3& to, float seconds) {
  if (!node) return Refuse("Move");
  const Handle<Node> h(node);
  return Start(node->GetScene(), NodeVec3(
                                     "Move", node, [h] { return h->GetTransform().Position(); },
                                     [h](const Vec3& p) { h->GetTransform().SetPosition(p); }, to, seconds));
}

TweenHandle Tweens::LocalMove(Node* node, const Vec3& to, float seconds) {
  if (!node) return Refuse("LocalMove");
  const Handle<Node> h(node);
  return Start(node->GetScene(),
               NodeVec3(
                   "LocalMove", node, [h] { return h->GetTransform().LocalPosition(); },
                   [h](const Vec3& p) { h->GetTransform().SetLocalPosition(p); }, to, seconds));
}

TweenHandle Tweens::MoveX(Node* node, float to, float seconds) {
  if (!node) return Refuse("MoveX");
  return Start(node->GetScene(), NodeAxis("MoveX", node, false, 0, to, seconds));
}
TweenHandle Tweens::MoveY(Node* node, float to, float seconds) {
  if (!node) return Refuse("MoveY");
  return Start(node->GetScene(), NodeAxis("MoveY", node, false, 1, to, seconds));
}
TweenHandle Tweens::MoveZ(Node* node, float to, float seconds) {
  if (!node) return Refuse("MoveZ");
  return Start(node->GetScene(), NodeAxis("MoveZ", node, false, 2, to, seconds));
}
TweenHandle Tweens::LocalMoveX(Node* node, float to, float seconds) {
  if (!node) return Refuse("LocalMoveX");
  return Start(node->GetScene(), NodeAxis("LocalMoveX", node, true, 0, to, seconds));
}
TweenHandle Tweens::LocalMoveY(Node* node, float to, float seconds) {
  if (!node) return Refuse("LocalMoveY");
  return Start(node->GetScene(), NodeAxis("LocalMoveY", node, true, 1, to, seconds));
}
TweenHandle Tweens::LocalMoveZ(Node* node, float to, float seconds) {
  if (!node) return Refuse("LocalMoveZ");
  return Start(node->GetScene(), NodeAxis("LocalMoveZ", node, true, 2, to, seconds));
}

// Outside Fast mode the angles are used as given, so going from 0 to 720 makes two full turns.
TweenHandle Tweens::Rotate(Node* node, const Vec3& toEuler, float seconds, RotateMode mode) {
  if (!node) return Refuse("Rotate");
  const Handle<Node> h(node);
  auto t = NodeVec3(
      "Rotate", node, [h] { return h->GetTransform().EulerAngles(); },
      [h](const Vec3& e) { h->GetTransform().SetEulerAngles(e); }, toEuler, seconds);
  // The resolver runs in Tweener::Begin, once the start angles are known. With it, going from 0 to
  // 270 turns by -90.
  if (mode == RotateMode::Fast) t->SetEndResolver(ShortestEulerEnd);
  return Start(node->GetScene(), std::move(t));
}

TweenHandle Tweens::LocalRotate(Node* node, const Vec3& toEuler, float seconds, RotateMode mode) {
  if (!node) return Refuse("LocalRotate");
  const Handle<Node> h(node);
  auto t = NodeVec3(
      "LocalRotate", node, [h] { return h->GetTransform().LocalEulerAngles(); },
      [h](const Vec3& e) { h->GetTransform().SetLocalEulerAngles(e); }, toEuler, seconds);
  if (mode == RotateMode::Fast) t->SetEndResolver(ShortestEulerEnd);
  return Start(node->GetScene(), std::move(t));
}

// Tweens an angle from zero up to `byEuler` and applies it to a remembered rotation, instead of
// interpolating the node's Euler angles. No resolver is set, so 360 stays a full turn.
TweenHandle Tweens::RotateBy(Node* node, const Vec3& byEuler, float seconds, Space space) {
  if (!node) return Refuse("RotateBy");
  const Handle<Node> h(node);
  // The tweened value is the angle turned so far; the rotation it started from is read with it.
  auto origin = std::make_shared<Quat>(1, 0, 0, 0);
  // This getter has a side effect: it stores the current rotation in `origin`, which the setter
  // shares. It has to run before the setter, and each new read of the start value sets a new base.
  auto get = [h, origin] {
    *origin = h->GetTransform().LocalRotation();
    return Vec3(0, 0, 0);
  };
  auto set = [h, origin, space](const Vec3& turned) {
    Transform& tr = h->GetTransform();
    // Built from the total angle and applied to `origin`, not to the current rotation, so rounding
    // errors do not add up over the frames.
    const Quat delta = EulerToQuat(turned);
    if (space == Space::Self) {
      // Multiplying on the right turns the node about its own axes.
      tr.SetLocalRotation(*origin * delta);
    } else {
      // World axes: pre-multiply in world space, expressed back in the parent's frame.
      const Quat parent = tr.Parent() ? tr.Parent()->Rotation() : Quat(1, 0, 0, 0);
      // World rotation is parent * local, and the wanted result is delta * parent * origin; taking
      // the parent off again on the left gives the local rotation. Without a parent this comes
      // down to delta * origin.
      tr.SetLocalRotation(glm::inverse(parent) * delta * parent * *origin);
    }
  };
  auto t = NodeVec3("RotateBy", node, get, set, byEuler, seconds);
  // The getter returns zero, so the relative end is exactly `byEuler`. With Incremental loops of
  // 90 degrees, loop 1 runs from 90 to 180, measured from `origin`.
  t->SetRelative(true);
  return Start(node->GetScene(), std::move(t));
}

// A null node is passed on and refused by the overload below.
TweenHandle Tweens::Scale(Node* node, float to, float seconds) {
  return Scale(node, Vec3(to, to, to), seconds);
}

TweenHandle Tweens::Scale(Node* node, const Vec3& to, float seconds) {
  if (!node) return Refuse("Scale");
  const Handle<Node> h(node);
  return Start(node->GetScene(),
               NodeVec3(
                   "Scale", node, [h] { return h->GetTransform().LocalScale(); },
                   [h](const Vec3& s) { h->GetTransform().SetLocalScale(s); }, to, seconds));
}

TweenHandle Tweens::ShakePosition(Node* node, float seconds, float strength, int vibrato, float randomness,
                                  bool fadeOut) {
  return ShakePosition(node, seconds, Vec3(strength, strength, strength), vibrato, randomness, fadeOut);
}

TweenHandle Tweens::ShakePosition(Node* node, float seconds, const Vec3& strength, int vibrato,
                                  float randomness, bool fadeOut) {
  if (!node) return Refuse("ShakePosition");
  // Reduced motion sets the strength to zero but still creates the tween, so its duration and its
  // place in a sequence do not change. The flag is read at creation, so switching it later leaves
  // running shakes as they are.
  const Vec3 felt = ReducedMotion() ? Vec3(0.0f) : strength;
  return Start(node->GetScene(),
               std::make_shared<ShakeTween>(*node, seconds, felt, vibrato, randomness, fadeOut));
}

namespace {
// A plain bool without locking. Code above this point reads it through ReducedMotion().
bool g_reducedMotion = false;
}
void Tweens::SetReducedMotion(bool on) {
  g_reducedMotion = on;
}
bool Tweens::ReducedMotion() {
  return g_reducedMotion;
}

// Adds the sequence while it is still empty. TweenSystem does not advance a tween in the frame it
// was created, which leaves the caller the rest of that frame to fill it.
TweenSequenceHandle Tweens::NewSequence(Scene& scene) {
  auto sequence = std::make_shared<TweenSequence>();
  TweenSequenceHandle handle(sequence);
  scene.GetOrAddSystem<TweenSystem>().Add(std::move(sequence));
  return handle;
}

namespace {
// Killing never creates the system: a scene without tweens (or one tearing down) has nothing to kill.
TweenSystem* ExistingSystem(Scene& scene) {
  // Null when the scene has no TweenSystem; callers then report 0 or false.
  return scene.GetSystem<TweenSystem>();
}
}  // namespace

// Also kills a whole sequence if one of its running children targets this node, and counts it as
// one.
int Tweens::Kill(Node* node, bool complete) {
  TweenSystem* system = node ? ExistingSystem(node->GetScene()) : nullptr;
  return system ? system->Kill(TweenTargetKey(node), complete) : 0;
}

// Uses the node's key, so it matches the same tweens as killing by node.
int Tweens::Kill(const Transform* transform, bool complete) {
  return transform ? Kill(&transform->GetNode(), complete) : 0;
}

int Tweens::Kill(Component* component, bool complete) {
  // The node is tested before GetScene is called on the component.
  TweenSystem* system = component && component->GetNode() ? ExistingSystem(component->GetScene()) : nullptr;
  return system ? system->Kill(TweenTargetKey(component), complete) : 0;
}

// Ids are compared as a whole and only within this scene. A child of a sequence is not matched by
// its own id, only the sequence by its id.
int Tweens::KillById(Scene& scene, std::string_view id, bool complete) {
  TweenSystem* system = ExistingSystem(scene);
  return system ? system->KillById(id, complete) : 0;
}

int Tweens::KillAll(Scene& scene, bool complete) {
  TweenSystem* system = ExistingSystem(scene);
  return system ? system->KillAll(complete) : 0;
}

// Paused tweens count as well, and so does a sequence with a running child on this node.
bool Tweens::IsTweening(Node* node) {
  TweenSystem* system = node ? ExistingSystem(node->GetScene()) : nullptr;
  return system && system->IsTweening(TweenTargetKey(node));
}

bool Tweens::IsTweening(Component* component) {
  TweenSystem* system = component && component->GetNode() ? ExistingSystem(component->GetScene()) : nullptr;
  return system && system->IsTweening(TweenTargetKey(component));
}

}  // namespace engine
