/*
 * Drives a component's lifecycle hooks, with flags that keep them in order and stop repeats.
 * RunEnable does nothing until RunAwake has set awake_, and enableCalled_ pairs each OnDisable
 * with an earlier OnEnable. Destroy only queues the component with the scene; RunDestroy does the
 * teardown and sets removed_, after which RunAwake, RunEnable and RunDestroy return at once.
 */
#include "engine/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace engine {

Component::~Component() = default;

Transform& Component::GetTransform() const {
  return node_->GetTransform();
}
Scene& Component::GetScene() const {
  return node_->GetScene();
}

bool Component::IsActiveAndEnabled() const {
  return node_ && enabled_ && awake_ && !removed_ && node_->ActiveInHierarchy();
}

bool Component::IsDestroying() const {
  return destroying_ || (node_ && node_->IsDestroying());
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  // Stored even without a node, since RunEnable reads it later.
  enabled_ = enabled;
  if (!node_ || removed_) return;
  if (enabled)
    RunEnable();
  else
    RunDisable();
}

std::string Component::TypeName() const {
  if (const auto* info = ComponentRegistry::Find(typeid(*this))) return info->name;
  int status = 0;
  char* demangled = abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : typeid(*this).name();
  // __cxa_demangle allocates its result with malloc, so it is released with free, which accepts
  // null.
  std::free(demangled);
  return name;
}

void Component::VisitFields(FieldVisitor&) {}

void Component::Destroy(Component* component) {
  if (!component || !component->node_) return;
  component->GetScene().QueueDestroy(component);
}

void Component::RunAwake() {
  if (awake_ || removed_) return;
  // Set before the hook, so a nested call from inside Awake returns at once.
  awake_ = true;
  Awake();
}

void Component::RunEnable() {
  if (enableCalled_ || !enabled_ || !awake_ || removed_ || !node_->ActiveInHierarchy()) return;
  enableCalled_ = true;
  OnEnable();
  // enableCalled_ is tested again because OnEnable may have disabled the component; its start is
  // then left to a later enable.
  if (auto* b = dynamic_cast<Behaviour*>(this); b && !b->started_ && enableCalled_) GetScene().QueueStart(*b);
}

void Component::RunDisable() {
  if (!enableCalled_) return;
  enableCalled_ = false;
  OnDisable();
}

void Component::RunDestroy() {
  if (removed_) return;
  RunDisable();
  if (auto* b = dynamic_cast<Behaviour*>(this)) GetScene().Scheduler().StopAll(b);
  if (awake_) OnDestroy();
  removed_ = true;
  if (auto* b = dynamic_cast<Behaviour*>(this)) {
    // Comes after OnDestroy, because that hook can still use the scheduler.
    GetScene().Scheduler().ForgetOwner(b);
    GetScene().UnregisterBehaviour(*b);
  }
}

}  // namespace engine
