/*
 * Forwards timed sequences and delayed calls to the scheduler of the behaviour's scene, mostly
 * with `this` as the owner, so the behaviour keeps no list of its own. The scene is reached
 * through the node, so none of these calls may be made before the component is attached, for
 * instance in a constructor.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace engine {

Behaviour::~Behaviour() = default;

uint64_t Behaviour::StartSequence(Sequence sequence) {
  return GetScene().Scheduler().Start(this, std::move(sequence));
}
void Behaviour::StopSequence(uint64_t id) {
  // Unlike the other calls, this one passes no owner: the id alone picks the sequence.
  GetScene().Scheduler().Stop(id);
}
void Behaviour::StopAllSequences() {
  GetScene().Scheduler().StopAll(this);
}
size_t Behaviour::RunningSequenceCount() const {
  return GetScene().Scheduler().RunningCount(this);
}

void Behaviour::Invoke(const std::string& name, float delaySeconds, std::function<void()> call) {
  GetScene().Scheduler().Invoke(this, name, delaySeconds, 0.0, std::move(call));
}
void Behaviour::InvokeRepeating(const std::string& name, float delaySeconds, float rateSeconds,
                                std::function<void()> call) {
  GetScene().Scheduler().Invoke(this, name, delaySeconds, rateSeconds, std::move(call));
}
void Behaviour::CancelInvoke(const std::string& name) {
  GetScene().Scheduler().CancelInvoke(this, name);
}
void Behaviour::CancelInvoke() {
  GetScene().Scheduler().CancelAllInvokes(this);
}
bool Behaviour::IsInvoking(const std::string& name) const {
  return GetScene().Scheduler().IsInvoking(this, name);
}

}  // namespace engine
