#pragma once
// Component: anything attached to a node. Components share the lifecycle of DESIGN's engine model:
//  - Awake (creation hook): when added to an active node, or after a whole template is instantiated and
//    its fields are set; on an inactive node, at its first activation.
//  - OnEnable / OnDisable: when the component becomes (in)active and enabled.
//  - OnDestroy (removal hook): once, at the end-of-frame destruction, if Awake ran.
// Behaviour (Behaviour.h) adds the per-frame hooks.
#include <string>
#include <string_view>

#include "engine/core/Object.h"

namespace engine {

class FieldVisitor;
class Node;
class Scene;
class Transform;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  Node* GetNode() const { return node_; }
  Transform& GetTransform() const;
  Scene& GetScene() const;

  bool Enabled() const { return enabled_; }
  /// Enables or disables the component (runs OnEnable / OnDisable when its node is active).
  void SetEnabled(bool enabled);
  /// Active in the hierarchy, enabled and awake.
  bool IsActiveAndEnabled() const;
  bool IsAwake() const { return awake_; }
  /// True once Destroy() was called on it or its node.
  bool IsDestroying() const;
  /// True after the removal hook ran (the object is about to be deleted).
  bool IsRemoved() const { return removed_; }

  /// Registered type name (see ComponentRegistry), or the C++ name when unregistered.
  std::string TypeName() const;
  /// Visits the public fields that templates set and tools show. Subclasses call their base first.
  virtual void VisitFields(FieldVisitor& visitor);

  template <class T>
  T* GetComponent() const;

  /// Destroys the component at the end of the frame.
  static void Destroy(Component* component);

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  /// The node's layer changed (components that hand the layer to a system refresh it).
  virtual void OnLayerChanged() {}

 private:
  friend class Node;
  friend class Scene;
  void RunAwake();
  void RunEnable();
  void RunDisable();
  void RunDestroy();

  Node* node_ = nullptr;
  bool enabled_ = true;
  bool awake_ = false;
  bool enableCalled_ = false;  // OnEnable ran without a matching OnDisable
  bool destroying_ = false;
  bool removed_ = false;
};

}  // namespace engine
