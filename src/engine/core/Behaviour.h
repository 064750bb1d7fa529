#pragma once
// Behaviour: the base of game code. Adds to Component the per-frame hooks, the contact hooks, timed
// sequences and delayed calls.
//  - Start (first-frame hook): once, in the first "pending first-frame hooks" phase after the behaviour
//    woke (never inside the call that created it), before its first Update or FixedUpdate. A behaviour
//    that is inactive or disabled then is started when it is next enabled.
//  - FixedUpdate per physics step, Update per frame, LateUpdate after tweens.
//  - Deactivating its node stops its timed sequences; removal stops its sequences and delayed calls.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace engine {

class Collider;
struct Collision;

class Behaviour : public Component {
 public:
  Behaviour() = default;
  ~Behaviour() override;

  // Timed sequences (see Sequence.h).
  uint64_t StartSequence(Sequence sequence);
  void StopSequence(uint64_t id);
  void StopAllSequences();
  size_t RunningSequenceCount() const;

  // Delayed calls by name, on scaled time.
  void Invoke(const std::string& name, float delaySeconds, std::function<void()> call);
  void InvokeRepeating(const std::string& name, float delaySeconds, float rateSeconds,
                       std::function<void()> call);
  void CancelInvoke(const std::string& name);
  void CancelInvoke();
  bool IsInvoking(const std::string& name) const;

  bool IsStarted() const { return started_; }

  // Contact hooks, called after each physics step (see the physics layer for the records).
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionStay(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  // Application notifications (focus loss pauses, regain resumes).
  virtual void OnApplicationPause(bool) {}
  virtual void OnApplicationFocus(bool) {}

 protected:
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}

 private:
  friend class Scene;
  friend class Component;
  bool started_ = false;
  bool startQueued_ = false;
  size_t tickIndex_ = SIZE_MAX;
};

}  // namespace engine
