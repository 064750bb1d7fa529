/*
 * Drives one running game: it owns the node tree, keeps a flat list of behaviours, and takes both
 * through the phases of a frame. Hooks may start, wake or destroy objects while a list is being
 * walked, so such work goes into queues of handles that RunStarts, EndAwakeBatch and
 * FlushDestroyed take over at fixed points. A behaviour joins the tick list when it is added,
 * ticks once its Start has been called, and leaves a null slot when unregistered. RunFrame closes
 * those gaps after destruction, outside the tick loops.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/NodeRecycler.h"
#include "engine/core/SpareList.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// A hook that throws is logged with its owner and skipped; the frame goes on.
template <class Fn>
void Guarded(Behaviour& b, const char* hook, Fn&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    Log::Error("{} of {} on '{}' failed: {}", hook, b.TypeName(), b.GetNode()->Path(), e.what());
  }
}

void ForEachNode(Node& node, const std::function<bool(Node&)>& visit) {
  for (size_t i = 0; i < node.ChildCount(); ++i) {
    Node* c = node.Child(i);
    if (!visit(*c)) return;
    ForEachNode(*c, visit);
  }
}
}  // namespace

Scene::Scene() : root_(new Node(*this, "<root>")) {
  Time::Reset();
  // Room for what a busy frame queues (a handful of spawns and removals): these lists would otherwise grow
  // on the first such frame, well into a round.
  constexpr size_t kQueued = 64;
  for (auto* list : {&pendingStart_, &startSpare_}) list->reserve(kQueued);
  for (auto* list : {&destroyNodes_, &destroyNodesSpare_}) list->reserve(kQueued);
  for (auto* list : {&batchAwake_, &awakeSpare_, &destroyComponents_, &destroyComponentsSpare_})
    list->reserve(kQueued);
}

Scene::~Scene() {
  // Set before the hooks run, as GetSystem then stops using its cache. The hooks get their own
  // pass over the complete tree, because unique_ptr::reset nulls root_ before it deletes the
  // nodes.
  tearingDown_ = true;
  RunRemovalHooks(*root_);
  root_.reset();
  addedSystems_.clear();
  systems_.clear();
}

Node* Scene::CreateNode(std::string name, Node* parent) {
  Node* target = parent ? parent : root_.get();
  std::unique_ptr<Node> node(new Node(*this, std::move(name)));
  Node* raw = node.get();
  raw->parent_ = target;
  raw->activeInHierarchy_ = target->activeInHierarchy_;
  target->children_.push_back(std::move(node));
  return raw;
}

size_t Scene::TopLevelCount() const {
  return root_->ChildCount();
}
Node* Scene::TopLevel(size_t index) const {
  return root_->Child(index);
}

Node* Scene::FindNode(std::string_view name) const {
  Node* found = nullptr;
  ForEachNode(*root_, [&](Node& n) {
    if (n.ActiveInHierarchy() && n.Name() == name) found = &n;
    return found == nullptr;
  });
  return found;
}

Node* Scene::FindWithTag(std::string_view tag) const {
  Node* found = nullptr;
  ForEachNode(*root_, [&](Node& n) {
    if (n.ActiveInHierarchy() && n.Tag() == tag) found = &n;
    return found == nullptr;
  });
  return found;
}

std::vector<Node*> Scene::FindNodesWithTag(std::string_view tag) const {
  std::vector<Node*> out;
  ForEachNode(*root_, [&](Node& n) {
    if (n.ActiveInHierarchy() && n.Tag() == tag) out.push_back(&n);
    return true;
  });
  return out;
}

void Scene::TrackMovedTransforms(bool on) {
  if (!on) TakeMovedTransforms();
  trackMoves_ = on;
}

void Scene::NoteMoved(Node& node) {
  moved_.emplace_back(&node);
}

const std::vector<Handle<Node>>& Scene::TakeMovedTransforms() {
  // The swap also gives moved_ the storage of the previous take, so the reference returned earlier
  // now shows the new entries.
  taken_.swap(moved_);
  moved_.clear();
  for (const Handle<Node>& h : taken_)
    if (Node* n = h.Get()) n->GetTransform().journaled_ = false;
  return taken_;
}

Node* Scene::FindPath(std::string_view path) const {
  if (path.empty()) return nullptr;
  return root_->Find(path);
}

void Scene::SortSystems() {
  // Stable, so systems with equal Order() run in the order they were added: orders 10 (A), 5 (B),
  // 10 (C) give B, A, C.
  std::stable_sort(systems_.begin(), systems_.end(),
                   [](const auto& a, const auto& b) { return a->Order() < b->Order(); });
}

void Scene::RunFrame(float unscaledDelta) {
  inFrame_ = true;
  Time::BeginFrame(unscaledDelta);

  // 1. input and UI pointer events
  ForEachSystem([this](EngineSystem& s) { s.OnInput(*this); });

  // 2. physics steps
  const float step = Time::FixedDeltaTime();
  physicsAccumulator_ += Time::DeltaTime();
  int steps = 0;
  // Time is spent in whole steps and the rest carried over: with a 0.02 step, 0.05 leaves 0.01.
  // The 1e-9 accepts a sum that rounding left just under a step.
  while (physicsAccumulator_ + 1e-9 >= step && steps < kMaxPhysicsStepsPerFrame) {
    Time::SetInFixedStep(true);
    RunFixedUpdates();
    ForEachSystem([this, step](EngineSystem& s) { s.OnFixedStep(*this, step); });
    Time::SetInFixedStep(false);
    physicsAccumulator_ -= step;
    ++steps;
  }
  // True only when the cap ended the loop. The backlog is dropped, not caught up later: from 0.25,
  // eight steps spend 0.16 and fmod cuts the remaining 0.09 to 0.01.
  if (physicsAccumulator_ >= step)
    physicsAccumulator_ = std::fmod(physicsAccumulator_, static_cast<double>(step));

  // 3. pending first-frame hooks, 4. per-frame hooks
  RunStarts();
  RunUpdates();

  // 5. timed sequences and delayed calls
  scheduler_.Tick();

  // 6. tweens
  ForEachSystem([this](EngineSystem& s) { s.OnAfterSequences(*this); });

  // 7. late hooks
  RunLateUpdates();

  // 8. UI layout
  ForEachSystem([this](EngineSystem& s) { s.OnLayout(*this); });

  // 9. render
  ForEachSystem([this](EngineSystem& s) { s.OnRender(*this); });

  // 10. end-of-frame destruction
  FlushDestroyed();
  CompactBehaviours();
  ForEachSystem([this](EngineSystem& s) { s.OnEndOfFrame(*this); });
  ++framesRun_;
  inFrame_ = false;
}

void Scene::RunStarts() {
  // The list is taken (hooks may queue more for the next frame) and its storage handed back after.
  std::vector<Handle<Behaviour>> batch = TakeSpare(startSpare_);
  batch.swap(pendingStart_);
  for (auto& h : batch) {
    Behaviour* b = h.Get();
    if (!b) continue;
    // Cleared before the checks, so a behaviour that is disabled now can be queued again by
    // QueueStart.
    b->startQueued_ = false;
    if (b->started_ || !b->IsActiveAndEnabled()) continue;  // started when it is next enabled
    // Set before the call, so a Start that throws is not repeated and the behaviour still gets its
    // ticks.
    b->started_ = true;
    Guarded(*b, "Start", [b] { b->Start(); });
  }
  GiveBack(startSpare_, batch);
}

void Scene::RunFixedUpdates() {
  // The count is fixed up front, so behaviours registered by a hook wait for a later phase.
  // Indexing stays valid if the vector grows, and a behaviour unregistered meanwhile leaves a null
  // slot that is skipped.
  const size_t n = behaviours_.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = behaviours_[i];
    if (b && b->started_ && b->IsActiveAndEnabled()) Guarded(*b, "FixedUpdate", [b] { b->FixedUpdate(); });
  }
}

void Scene::RunUpdates() {
  const size_t n = behaviours_.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = behaviours_[i];
    if (b && b->started_ && b->IsActiveAndEnabled()) Guarded(*b, "Update", [b] { b->Update(); });
  }
}

void Scene::RunLateUpdates() {
  const size_t n = behaviours_.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = behaviours_[i];
    if (b && b->started_ && b->IsActiveAndEnabled()) Guarded(*b, "LateUpdate", [b] { b->LateUpdate(); });
  }
}

// Unlike the tick loops this does not ask for started_, so an enabled behaviour hears of a pause
// even before its Start.
void Scene::BroadcastApplicationPause(bool paused) {
  const size_t n = behaviours_.size();
  for (size_t i = 0; i < n; ++i)
    if (Behaviour* b = behaviours_[i]; b && b->IsActiveAndEnabled())
      Guarded(*b, "OnApplicationPause", [b, paused] { b->OnApplicationPause(paused); });
}

void Scene::BroadcastApplicationFocus(bool focused) {
  const size_t n = behaviours_.size();
  for (size_t i = 0; i < n; ++i)
    if (Behaviour* b = behaviours_[i]; b && b->IsActiveAndEnabled())
      Guarded(*b, "OnApplicationFocus", [b, focused] { b->OnApplicationFocus(focused); });
}

void Scene::OnComponentAdded(Component& c) {
  if (auto* b = dynamic_cast<Behaviour*>(&c)) RegisterBehaviour(*b);
  if (awakeBatchDepth_ > 0)
    batchAwake_.emplace_back(&c);
  else
    WakeIfActive(c);
}

void Scene::WakeIfActive(Component& c) {
  if (!c.GetNode()->ActiveInHierarchy() || c.IsRemoved()) return;
  c.RunAwake();
  c.RunEnable();
}

void Scene::BeginAwakeBatch() {
  ++awakeBatchDepth_;
}

void Scene::EndAwakeBatch() {
  // Unmatched calls are ignored, and nested batches wake at the outermost end: depth 2 drops to 1
  // and returns, 1 drops to 0 and goes on to wake the components.
  if (awakeBatchDepth_ == 0 || --awakeBatchDepth_ > 0) return;
  std::vector<Handle<Component>> batch = TakeSpare(awakeSpare_);
  batch.swap(batchAwake_);
  for (auto& h : batch)
    if (Component* c = h.Get()) WakeIfActive(*c);
  GiveBack(awakeSpare_, batch);
}

void Scene::RegisterBehaviour(Behaviour& b) {
  b.tickIndex_ = behaviours_.size();
  behaviours_.push_back(&b);
}

void Scene::UnregisterBehaviour(Behaviour& b) {
  // The slot is nulled, not erased, because a tick loop may be walking the list by index. With
  // tickIndex_ set to SIZE_MAX below, a second call does nothing.
  if (b.tickIndex_ < behaviours_.size() && behaviours_[b.tickIndex_] == &b) {
    behaviours_[b.tickIndex_] = nullptr;
    behavioursDirty_ = true;
  }
  b.tickIndex_ = SIZE_MAX;
}

size_t Scene::BehaviourCount() const {
  return static_cast<size_t>(
      std::count_if(behaviours_.begin(), behaviours_.end(), [](auto* b) { return b; }));
}

void Scene::QueueStart(Behaviour& b) {
  // A behaviour starts once in its life, and startQueued_ keeps it from being in the list twice.
  if (b.startQueued_ || b.started_) return;
  b.startQueued_ = true;
  pendingStart_.emplace_back(&b);
}

void Scene::QueueDestroy(Node* node) {
  if (node == root_.get() || node->destroying_) return;
  node->MarkDestroying();
  destroyNodes_.emplace_back(node);
}

void Scene::QueueDestroy(Component* component) {
  if (component->destroying_) return;
  component->destroying_ = true;
  destroyComponents_.emplace_back(component);
}

// Hooks run parent first, then down the children, before the subtree is deleted, so a hook can
// still reach its descendants. Sizes are read again on each pass because a hook may add components
// or children.
void Scene::RunRemovalHooks(Node& node) {
  for (size_t i = 0; i < node.components_.size(); ++i) {
    Component* c = node.components_[i].get();
    try {
      c->RunDestroy();
    } catch (const std::exception& e) {
      Log::Error("OnDestroy of {} on '{}' failed: {}", c->TypeName(), node.Path(), e.what());
    }
  }
  for (size_t i = 0; i < node.children_.size(); ++i) RunRemovalHooks(*node.children_[i]);
}

void Scene::DestroyNodeNow(Node* node) {
  RunRemovalHooks(*node);
  if (!node->parent_) return;
  // The removal hooks have run for a recycled node too; ownership then moves from the parent to
  // the recycler instead of the node being removed.
  if (NodeRecycler* recycler = node->recycler_) {
    recycler->Recycle(node->parent_->DetachChild(node));
    return;
  }
  node->parent_->RemoveChild(node);
}

void Scene::FlushDestroyed() {
  // Removal hooks may destroy more; a few rounds settle it, anything later waits for the next frame.
  for (int round = 0; round < 8 && (!destroyNodes_.empty() || !destroyComponents_.empty()); ++round) {
    // The node list is taken after the components are done, so a node queued by a component's
    // OnDestroy here goes in the same round. Handles skip what has gone meanwhile, such as a child
    // whose parent was deleted earlier in the list.
    std::vector<Handle<Component>> components = TakeSpare(destroyComponentsSpare_);
    components.swap(destroyComponents_);
    for (auto& h : components) {
      Component* c = h.Get();
      if (!c) continue;
      try {
        c->RunDestroy();
      } catch (const std::exception& e) {
        Log::Error("OnDestroy of {} failed: {}", c->TypeName(), e.what());
      }
      c->GetNode()->RemoveComponent(c);
    }
    GiveBack(destroyComponentsSpare_, components);
    std::vector<Handle<Node>> nodes = TakeSpare(destroyNodesSpare_);
    nodes.swap(destroyNodes_);
    for (auto& h : nodes)
      if (Node* n = h.Get()) DestroyNodeNow(n);
    GiveBack(destroyNodesSpare_, nodes);
  }
}

void Scene::CompactBehaviours() {
  if (!behavioursDirty_) return;
  // [A, null, C] becomes [A, C] and C's tickIndex_ goes from 2 to 1; without the renumbering
  // UnregisterBehaviour would not find C in its slot.
  std::erase(behaviours_, nullptr);
  for (size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->tickIndex_ = i;
  behavioursDirty_ = false;
}

}  // namespace engine
