#pragma once
// Scene: the node tree, the behaviours that tick, the timed-sequence scheduler and the engine systems of
// one running game. RunFrame() is the frame order, written once here:
//
//   1. input and UI pointer events                  (systems' OnInput)
//   2. zero or more physics steps of 0.02 s          (behaviours' FixedUpdate, then systems' OnFixedStep:
//                                                     Bullet step and contact/trigger hooks)
//   3. pending first-frame hooks                     (Start)
//   4. per-frame hooks                               (Update)
//   5. timed sequences and delayed calls
//   6. tweens                                        (systems' OnAfterSequences)
//   7. late hooks                                    (LateUpdate)
//   8. UI layout                                     (systems' OnLayout: layout groups and size fitters of
//                                                     every canvas, so headless runs lay out as a window
//                                                     does)
//   9. render                                        (systems' OnRender)
//  10. end-of-frame destruction                      (OnDisable, OnDestroy, delete; then OnEndOfFrame)
//
// Physics steps come from an accumulator of scaled time: at time scale 0 there is none, and a long frame
// runs at most kMaxPhysicsStepsPerFrame steps.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/SequenceScheduler.h"

namespace engine {

class Behaviour;
class Component;
class Node;

class Scene {
 public:
  static constexpr int kMaxPhysicsStepsPerFrame = 8;

  Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  /// Destroys every node (running their removal hooks), then the systems.
  ~Scene();

  /// Creates a node under `parent` (nullptr: top level).
  Node* CreateNode(std::string name, Node* parent = nullptr);
  /// The hidden root above all top-level nodes (never destroyed, never returned as a parent).
  Node& Root() { return *root_; }
  size_t TopLevelCount() const;
  Node* TopLevel(size_t index) const;
  /// First active node with this name, anywhere in the scene.
  Node* FindNode(std::string_view name) const;
  /// First active node with this tag.
  Node* FindWithTag(std::string_view tag) const;
  std::vector<Node*> FindNodesWithTag(std::string_view tag) const;
  /// Node at a path from the top level ("Canvas/GameMainUi/back").
  Node* FindPath(std::string_view path) const;

  /// The moved-transform journal: while tracking is on, every node whose transform is written (or that is
  /// re-parented) is noted once until the journal is taken, so a mirror of poses (the physics world) visits
  /// the moved subtrees instead of scanning all it mirrors. One consumer takes it; nodes destroyed
  /// meanwhile come back as gone handles. The taken list stays valid until the next take (its storage is
  /// reused from take to take, so the journal allocates nothing once it has grown).
  void TrackMovedTransforms(bool on);
  bool TracksMovedTransforms() const { return trackMoves_; }
  void NoteMoved(Node& node);
  const std::vector<Handle<Node>>& TakeMovedTransforms();

  /// One frame (see the order above). `unscaledDelta` in seconds.
  void RunFrame(float unscaledDelta);
  int64_t FramesRun() const { return framesRun_; }
  /// True while RunFrame runs (work started by a click happens inside a frame, a console command's before
  /// one).
  bool InFrame() const { return inFrame_; }
  /// Scaled time not yet spent on physics steps (replays start a round with the recorded value).
  double PhysicsAccumulator() const { return physicsAccumulator_; }
  void SetPhysicsAccumulator(double seconds) { physicsAccumulator_ = seconds; }

  /// Systems: owned by the scene, called in their phases. A system added while the systems of a phase are
  /// being called (a tap that starts the first tween) joins them from the next phase on.
  template <class T>
  T& AddSystem(std::unique_ptr<T> system);
  template <class T>
  T* GetSystem() const;
  template <class T, class... Args>
  T& GetOrAddSystem(Args&&... args);

  SequenceScheduler& Scheduler() { return scheduler_; }

  void BroadcastApplicationPause(bool paused);
  void BroadcastApplicationFocus(bool focused);

  /// While a batch is open, components added to nodes do not wake: the template loader builds a whole tree,
  /// sets the fields, then closes the batch, which wakes them in tree order.
  void BeginAwakeBatch();
  void EndAwakeBatch();

  /// Runs end-of-frame destruction now (tests and the loader's failure path).
  void FlushDestroyed();

  /// Number of behaviours registered for ticks (including disabled ones).
  size_t BehaviourCount() const;
  /// True while the destructor runs the removal hooks (systems skip work that only matters to a live scene).
  bool IsTearingDown() const { return tearingDown_; }

 private:
  friend class Node;
  friend class Component;
  void OnComponentAdded(Component& c);
  void WakeIfActive(Component& c);
  void RegisterBehaviour(Behaviour& b);
  void UnregisterBehaviour(Behaviour& b);
  void QueueStart(Behaviour& b);
  void QueueDestroy(Node* node);
  void QueueDestroy(Component* component);
  void RunStarts();
  void RunFixedUpdates();
  void RunUpdates();
  void RunLateUpdates();
  void CompactBehaviours();
  void DestroyNodeNow(Node* node);
  void RunRemovalHooks(Node& node);
  void SortSystems();
  template <class Fn>
  void ForEachSystem(Fn&& fn);
  template <class T>
  T* FindSystem() const;

  std::unique_ptr<Node> root_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  std::vector<std::unique_ptr<EngineSystem>> addedSystems_;  // added during a phase, merged after it
  int systemsBusy_ = 0;
  // GetSystem's answers by requested type: behaviours ask for their systems every frame, and a dynamic_cast
  // walk over the systems costs more than the work some of them ask for. Dropped whenever the systems change.
  mutable std::vector<std::pair<const std::type_info*, void*>> systemLookups_;
  std::vector<Behaviour*> behaviours_;  // tick order (order of waking); null slots compacted at frame end
  std::vector<Handle<Behaviour>> pendingStart_;
  std::vector<Handle<Node>> destroyNodes_;
  std::vector<Handle<Component>> destroyComponents_;
  std::vector<Handle<Component>> batchAwake_;
  // Storage of the lists above while they are being walked (see TakeSpare in Scene.cpp).
  std::vector<Handle<Behaviour>> startSpare_;
  std::vector<Handle<Node>> destroyNodesSpare_;
  std::vector<Handle<Component>> destroyComponentsSpare_;
  std::vector<Handle<Component>> awakeSpare_;
  int awakeBatchDepth_ = 0;
  bool behavioursDirty_ = false;
  double physicsAccumulator_ = 0.0;
  int64_t framesRun_ = 0;
  bool inFrame_ = false;
  bool tearingDown_ = false;
  bool trackMoves_ = false;
  std::vector<Handle<Node>> moved_;
  std::vector<Handle<Node>> taken_;  // what the last take handed out
  SequenceScheduler scheduler_;
};

template <class T>
T& Scene::AddSystem(std::unique_ptr<T> system) {
  static_assert(std::is_base_of_v<EngineSystem, T>);
  T& ref = *system;
  systemLookups_.clear();
  if (systemsBusy_ > 0) {
    addedSystems_.push_back(std::move(system));
  } else {
    systems_.push_back(std::move(system));
    SortSystems();
  }
  return ref;
}

template <class T>
T* Scene::GetSystem() const {
  if (tearingDown_) return FindSystem<T>();  // systems may be half destroyed
  const std::type_info* key = &typeid(T);
  for (const auto& [type, found] : systemLookups_)
    if (type == key) return static_cast<T*>(found);
  T* found = FindSystem<T>();
  systemLookups_.emplace_back(key, found);
  return found;
}

template <class T>
T* Scene::FindSystem() const {
  for (const auto& s : systems_)
    if (auto* t = dynamic_cast<T*>(s.get())) return t;
  for (const auto& s : addedSystems_)
    if (auto* t = dynamic_cast<T*>(s.get())) return t;
  return nullptr;
}

template <class Fn>
void Scene::ForEachSystem(Fn&& fn) {
  ++systemsBusy_;
  for (size_t i = 0; i < systems_.size(); ++i) fn(*systems_[i]);
  if (--systemsBusy_ == 0 && !addedSystems_.empty()) {
    for (auto& added : addedSystems_) systems_.push_back(std::move(added));
    addedSystems_.clear();
    systemLookups_.clear();
    SortSystems();
  }
}

template <class T, class... Args>
T& Scene::GetOrAddSystem(Args&&... args) {
  if (T* t = GetSystem<T>()) return *t;
  return AddSystem(std::make_unique<T>(std::forward<Args>(args)...));
}

}  // namespace engine
