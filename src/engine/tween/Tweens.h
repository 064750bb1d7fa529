#pragma once
// Tweens: the entry points game code uses to start tweens. Each call creates a tween in the scene's
// TweenSystem (added on first use), targeted at and linked to what it changes, and returns its handle.
//
//   Tweens::Move(node, Vec3(0, 2, 0), 0.5f).SetEase(Ease::OutBack).OnComplete([this] { Done(); });
//   Tweens::LocalMoveY(hint, -20.0f, 2.0f).SetLoops(10, LoopType::Yoyo);
//   Tweens::Fade(canvasGroup, 0.0f, 0.3f).SetDelay(stay).SetUnscaledTime();
//   Tweens::Kill(node);                       // every tween of that node, silently
//
// Units: positions in metres (or UI units for UI nodes), angles in degrees, durations and delays in
// seconds, alpha 0..1. Passing a null target is a programmer error: it is logged and a gone handle is
// returned.
#include <concepts>
#include <functional>
#include <string_view>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenSequenceHandle.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweener.h"

namespace engine {

class Node;

/// Absolute rotations: Fast takes the short way round on each Euler angle (never more than 180 degrees);
/// FastBeyond360 goes exactly from the current to the given angles, so (0, 360, 0) is a full turn.
enum class RotateMode { Fast, FastBeyond360 };

/// Anything with an alpha: the UI's Image, Text and CanvasGroup, the renderer's Material.
template <class T>
concept HasAlpha = requires(T& t, const T& c, float a) {
  { c.GetAlpha() } -> std::convertible_to<float>;
  t.SetAlpha(a);
};

class Tweens {
 public:
  // Moves. The one-axis moves leave the other two coordinates to whatever else changes them.
  static TweenHandle Move(Node* node, const Vec3& to, float seconds);
  static TweenHandle LocalMove(Node* node, const Vec3& to, float seconds);
  static TweenHandle MoveX(Node* node, float to, float seconds);
  static TweenHandle MoveY(Node* node, float to, float seconds);
  static TweenHandle MoveZ(Node* node, float to, float seconds);
  static TweenHandle LocalMoveX(Node* node, float to, float seconds);
  static TweenHandle LocalMoveY(Node* node, float to, float seconds);
  static TweenHandle LocalMoveZ(Node* node, float to, float seconds);

  // Rotations (Euler degrees, engine order: z, then x, then y).
  /// To world Euler angles.
  static TweenHandle Rotate(Node* node, const Vec3& toEuler, float seconds,
                            RotateMode mode = RotateMode::Fast);
  /// To local Euler angles.
  static TweenHandle LocalRotate(Node* node, const Vec3& toEuler, float seconds,
                                 RotateMode mode = RotateMode::Fast);
  /// Adds `byEuler` to the rotation it has when the tween starts, about its own axes (Space::Self) or the
  /// world's (Space::World). Full turns and more are kept: (0, 720, 0) spins twice. With incremental
  /// loops it keeps turning.
  static TweenHandle RotateBy(Node* node, const Vec3& byEuler, float seconds, Space space = Space::Self);

  // Scales (local scale).
  static TweenHandle Scale(Node* node, float to, float seconds);
  static TweenHandle Scale(Node* node, const Vec3& to, float seconds);

  /// Shakes the local position around where it is and returns there. `strength` in metres per axis,
  /// `vibrato` direction changes per second, `randomness` in degrees (0..180), `fadeOut` shrinks the shake.
  /// Under reduced motion the shake keeps its time (callbacks come when they would) but does not move.
  static TweenHandle ShakePosition(Node* node, float seconds, float strength = 1.0f, int vibrato = 10,
                                   float randomness = 90.0f, bool fadeOut = true);
  static TweenHandle ShakePosition(Node* node, float seconds, const Vec3& strength, int vibrato = 10,
                                   float randomness = 90.0f, bool fadeOut = true);

  /// The player asked for less motion: no shakes (and whatever draws flashes should ask ReducedMotion()).
  static void SetReducedMotion(bool on);
  static bool ReducedMotion();

  /// Any value through a getter and a setter (float, Vec3, Color). Not linked to anything: if the
  /// accessors capture an object, SetLink() it so that its destruction ends the tween.
  template <class T>
  static TweenHandle To(Scene& scene, std::type_identity_t<std::function<T()>> getter,
                        std::type_identity_t<std::function<void(const T&)>> setter, const T& to,
                        float seconds) {
    return Start(scene,
                 std::make_shared<Tweener<T>>("To", std::move(getter), std::move(setter), to, seconds));
  }
  static TweenHandle ToColor(Scene& scene, std::function<Color()> getter,
                             std::function<void(const Color&)> setter, const Color& to, float seconds) {
    return To<Color>(scene, std::move(getter), std::move(setter), to, seconds);
  }

  /// Fades a component's alpha (Image, Text, CanvasGroup...) to `alpha`; linked to the component.
  template <class T>
  requires HasAlpha<T> && std::derived_from<T, Component>
  static TweenHandle Fade(T* target, float alpha, float seconds) {
    if (!target) return Refuse("Fade");
    auto tween = MakeFade(target, alpha, seconds);
    tween->LinkTo(static_cast<Component*>(target));
    return Start(target->GetScene(), std::move(tween));
  }
  /// Fades anything else with an alpha (a Material); Kill(scene, target) matches it. It is not linked:
  /// SetLink() the component that owns `target`.
  template <class T>
  requires HasAlpha<T> &&(!std::derived_from<T, Component>)static TweenHandle
      Fade(Scene& scene, T* target, float alpha, float seconds) {
    if (!target) return Refuse("Fade");
    return Start(scene, MakeFade(target, alpha, seconds));
  }

  /// An empty sequence to build (see TweenSequenceHandle).
  static TweenSequenceHandle NewSequence(Scene& scene);

  // Kill by target: every tween of that node (its transform tweens) or that component, sequences
  // holding one included. Returns how many were killed. With `complete` they jump to their end and run
  // their completion callbacks first.
  static int Kill(Node* node, bool complete = false);
  static int Kill(const Transform* transform, bool complete = false);
  static int Kill(Component* component, bool complete = false);
  template <class T>
  static int Kill(Scene& scene, const T* target, bool complete = false) {
    TweenSystem* system = target ? scene.GetSystem<TweenSystem>() : nullptr;
    return system ? system->Kill(TweenTargetKey(target), complete) : 0;
  }
  static int KillById(Scene& scene, std::string_view id, bool complete = false);
  static int KillAll(Scene& scene, bool complete = false);
  static bool IsTweening(Node* node);
  static bool IsTweening(Component* component);

  static TweenSystem& System(Scene& scene) { return scene.GetOrAddSystem<TweenSystem>(); }

 private:
  static TweenHandle Start(Scene& scene, std::shared_ptr<Tween> tween);
  static TweenHandle Refuse(const char* what);
  template <class T>
  static std::shared_ptr<Tweener<float>> MakeFade(T* target, float alpha, float seconds) {
    auto tween = std::make_shared<Tweener<float>>(
        "Fade", [target] { return static_cast<float>(target->GetAlpha()); },
        [target](const float& a) { target->SetAlpha(a); }, alpha, seconds);
    tween->SetTargetKey(TweenTargetKey(target));
    return tween;
  }
};

}  // namespace engine
