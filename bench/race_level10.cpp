// Whole races as the game plays them headless, at the fixed frame time 1/60 s, from "Go" until the tenth
// computer runner qualifies (or 420 s of round time), and the bare Bullet cost of the same races.
//   BM_RaceLevel10            18 runners (the player standing at the start, 17 computer runners).
//   BM_RaceLevel20            24 runners on the long level of the first chapter.
//       counters: sim_per_wall (simulated seconds per wall-clock second; aims: level 10 >= 200, level 20
//       >= 150 on one core), frame_median_us, frame_p95_us, qualified, sim_s, steps
//   BM_RaceLevel10BareReplay  the same level-10 race with a plain Bullet world beside it: before each of the
//       game's physics steps, every Bullet object of the game (static geometry, triggers, runners, obstacles)
//       is mirrored into the plain world with its pose, velocities, flags and activation, and the plain world
//       takes the same step with no engine layer. Counters: race_per_wall (the game alone: its frames minus
//       the replay), bare_per_wall (the plain world's steps alone), race_vs_bare (the race's rate as a share
//       of the bare rate; aim >= 0.40), bare_step_us, awake_bodies (dynamic bodies awake per step, on
//       average: the replay steps moving runners, not a sleeping world).
// Run: build/release/bench/bench_race_level10   (each benchmark runs one race)
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "BenchRound.h"
#include "engine/physics/PhysicsObjectInfo.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/match/GameModel.h"
#include "game/match/GameRoot.h"

namespace {

using benchround::Clock;
using benchround::kDt;
using benchround::Percentile;
using benchround::Seconds;

std::unique_ptr<app::QuorvaleApp> StartAtGo(int level, std::ostringstream& out) {
  return benchround::StartHeadless("wait 0.2; level " + std::to_string(level) + "; wait 6.5", 7,
                                   "quorvale-bench-race", out);
}

// A plain Bullet world that mirrors the game's Bullet objects step by step.
class BareReplay {
 public:
  explicit BareReplay(const engine::PhysicsSettings& settings) : settings_(settings) {
    filter_.settings = &settings_;
    broadphase_.getOverlappingPairCache()->setOverlapFilterCallback(&filter_);
    world_.setGravity(btVector3(settings.gravity.x, settings.gravity.y, settings.gravity.z));
    world_.getSolverInfo().m_numIterations = settings.solverIterations;
    world_.setForceUpdateAllAabbs(false);
  }
  ~BareReplay() {
    for (auto& [src, e] : objects_) Remove(e);
  }

  /// Brings every object of `game` into this world as it stands now (not timed as physics).
  void Mirror(btDiscreteDynamicsWorld& game) {
    ++generation_;
    const btCollisionObjectArray& all = game.getCollisionObjectArray();
    for (int i = 0; i < all.size(); ++i) {
      const btCollisionObject* src = all[i];
      Entry& e = objects_[src];
      if (!e.object || e.shape != src->getCollisionShape()) Create(*src, e);
      e.seen = generation_;
      Copy(*src, e);
    }
    for (auto it = objects_.begin(); it != objects_.end();) {
      if (it->second.seen != generation_) {
        Remove(it->second);
        it = objects_.erase(it);
      } else {
        ++it;
      }
    }
  }

  /// One plain Bullet step; returns its wall time.
  double Step(float dt) {
    const auto t0 = Clock::now();
    world_.stepSimulation(dt, 0, dt);
    return Seconds(Clock::now() - t0);
  }

  int AwakeDynamic() const {
    int n = 0;
    const btCollisionObjectArray& all = world_.getCollisionObjectArray();
    for (int i = 0; i < all.size(); ++i)
      if (!all[i]->isStaticOrKinematicObject() && all[i]->isActive()) ++n;
    return n;
  }

 private:
  struct Entry {
    std::unique_ptr<btCollisionObject> object;
    const btCollisionShape* shape = nullptr;
    uint64_t seen = 0;
  };

  // The game's pair rules, in plain terms: the layer matrix, no pairs inside one body, triggers need a body,
  // collisions need a dynamic body.
  struct Filter : btOverlapFilterCallback {
    const engine::PhysicsSettings* settings = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      const auto* a = static_cast<const engine::PhysicsObjectInfo*>(
          static_cast<btCollisionObject*>(p0->m_clientObject)->getUserPointer());
      const auto* b = static_cast<const engine::PhysicsObjectInfo*>(
          static_cast<btCollisionObject*>(p1->m_clientObject)->getUserPointer());
      if (!a || !b) return false;
      if (a->body && a->body == b->body) return false;
      if (!settings->LayersCollide(a->layer, b->layer)) return false;
      if (a->trigger || b->trigger) return a->body || b->body;
      return a->dynamic || b->dynamic;
    }
  };

  void Remove(Entry& e) {
    if (!e.object) return;
    if (auto* rb = btRigidBody::upcast(e.object.get()))
      world_.removeRigidBody(rb);
    else
      world_.removeCollisionObject(e.object.get());
    e.object.reset();
  }

  void Create(const btCollisionObject& src, Entry& e) {
    Remove(e);
    // Shapes are shared with the game's world: the replay runs beside it, while they live.
    auto* shape = const_cast<btCollisionShape*>(src.getCollisionShape());
    if (const btRigidBody* srb = btRigidBody::upcast(&src)) {
      btRigidBody::btRigidBodyConstructionInfo ci(0.0f, nullptr, shape);
      auto rb = std::make_unique<btRigidBody>(ci);
      rb->setDamping(srb->getLinearDamping(), srb->getAngularDamping());
      rb->setLinearFactor(srb->getLinearFactor());
      rb->setAngularFactor(srb->getAngularFactor());
      rb->setFlags(srb->getFlags());
      rb->setGravity(srb->getGravity());
      e.object = std::move(rb);
    } else {
      e.object = std::make_unique<btCollisionObject>();
      e.object->setCollisionShape(shape);
    }
    e.shape = shape;
    e.object->setUserPointer(src.getUserPointer());
    e.object->setCollisionFlags(src.getCollisionFlags());
    e.object->setFriction(src.getFriction());
    e.object->setRestitution(src.getRestitution());
    e.object->setWorldTransform(src.getWorldTransform());
    const btBroadphaseProxy* proxy = src.getBroadphaseHandle();
    const int group = proxy ? proxy->m_collisionFilterGroup : btBroadphaseProxy::DefaultFilter;
    const int mask = proxy ? proxy->m_collisionFilterMask : btBroadphaseProxy::AllFilter;
    if (auto* rb = btRigidBody::upcast(e.object.get()))
      world_.addRigidBody(rb, group, mask);
    else
      world_.addCollisionObject(e.object.get(), group, mask);
  }

  void Copy(const btCollisionObject& src, Entry& e) {
    btCollisionObject& dst = *e.object;
    if (dst.getCollisionFlags() != src.getCollisionFlags()) dst.setCollisionFlags(src.getCollisionFlags());
    const bool moved = !(dst.getWorldTransform() == src.getWorldTransform());
    dst.setWorldTransform(src.getWorldTransform());
    dst.setInterpolationWorldTransform(src.getInterpolationWorldTransform());
    if (const btRigidBody* srb = btRigidBody::upcast(&src)) {
      auto& rb = static_cast<btRigidBody&>(dst);
      if (rb.getInvMass() != srb->getInvMass()) {
        const btVector3 inv = srb->getInvInertiaDiagLocal();
        auto recip = [](btScalar x) { return x != 0 ? 1 / x : btScalar(0); };
        rb.setMassProps(srb->getInvMass() != 0 ? 1 / srb->getInvMass() : 0,
                        btVector3(recip(inv.x()), recip(inv.y()), recip(inv.z())));
        rb.updateInertiaTensor();
      }
      rb.setLinearVelocity(srb->getLinearVelocity());
      rb.setAngularVelocity(srb->getAngularVelocity());
      rb.setInterpolationLinearVelocity(srb->getInterpolationLinearVelocity());
      rb.setInterpolationAngularVelocity(srb->getInterpolationAngularVelocity());
    }
    dst.forceActivationState(src.getActivationState());
    dst.setDeactivationTime(src.getDeactivationTime());
    // The game refreshes the bounds of what it moves; so does the replay.
    if (moved && src.isStaticObject()) world_.updateSingleAabb(&dst);
  }

  engine::PhysicsSettings settings_;
  Filter filter_;
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_{&config_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
  std::unordered_map<const btCollisionObject*, Entry> objects_;
  uint64_t generation_ = 0;
};

struct RaceRun {
  std::vector<double> frames;  // wall time per frame (s), the replay's share taken out
  double gameWall = 0;
  double bareWall = 0;
  double awakeSum = 0;
  double stepped = 0;  // physics seconds stepped
  int steps = 0;
  float simulated = 0;
};

RaceRun RunRace(app::QuorvaleApp& game, BareReplay* replay) {
  RaceRun run;
  auto* world = game.GetScene().GetSystem<engine::PhysicsWorld>();
  double replayInFrame = 0;
  world->SetBeforeBulletStep([&](float dt) {
    ++run.steps;
    run.stepped += dt;
    if (!replay) return;
    const auto t0 = Clock::now();
    replay->Mirror(world->BulletWorld());
    const double step = replay->Step(dt);
    run.bareWall += step;
    run.awakeSum += replay->AwakeDynamic();
    replayInFrame += Seconds(Clock::now() - t0);
  });
  while (GameRoot::LastOutcome() == "running" && run.simulated < 420.0f) {
    replayInFrame = 0;
    const auto t0 = Clock::now();
    game.GetScene().RunFrame(kDt);
    const double frame = Seconds(Clock::now() - t0) - replayInFrame;
    run.frames.push_back(frame);
    run.gameWall += frame;
    run.simulated += kDt;
  }
  world->SetBeforeBulletStep(nullptr);
  return run;
}

void ReportRace(benchmark::State& state, const RaceRun& run) {
  state.counters["sim_s"] = run.simulated;
  state.counters["steps"] = run.steps;
  state.counters["sim_per_wall"] = run.simulated / run.gameWall;
  state.counters["frame_median_us"] = Percentile(run.frames, 0.5) * 1e6;
  state.counters["frame_p95_us"] = Percentile(run.frames, 0.95) * 1e6;
  state.counters["qualified"] = GameModel::Ins().CurrentWinCount;
}

void RaceBenchmark(benchmark::State& state, int level) {
  for (auto _ : state) {
    state.PauseTiming();
    std::ostringstream out;
    auto game = StartAtGo(level, out);
    state.ResumeTiming();
    const RaceRun run = RunRace(*game, nullptr);
    ReportRace(state, run);
    state.PauseTiming();
    game.reset();
    state.ResumeTiming();
  }
}

void BM_RaceLevel10(benchmark::State& state) {
  RaceBenchmark(state, 10);
}
BENCHMARK(BM_RaceLevel10)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RaceLevel20(benchmark::State& state) {
  RaceBenchmark(state, 20);
}
BENCHMARK(BM_RaceLevel20)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RaceLevel10BareReplay(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    std::ostringstream out;
    auto game = StartAtGo(10, out);
    BareReplay replay(game->GetScene().GetSystem<engine::PhysicsWorld>()->Settings());
    state.ResumeTiming();
    const RaceRun run = RunRace(*game, &replay);
    ReportRace(state, run);
    const double raceRate = run.simulated / run.gameWall;
    const double bareRate = run.stepped / run.bareWall;
    state.counters["race_per_wall"] = raceRate;
    state.counters["bare_per_wall"] = bareRate;
    state.counters["race_vs_bare"] = raceRate / bareRate;
    state.counters["bare_step_us"] = run.bareWall / std::max(1, run.steps) * 1e6;
    state.counters["awake_bodies"] = run.awakeSum / std::max(1, run.steps);
    state.PauseTiming();
    game.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RaceLevel10BareReplay)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
