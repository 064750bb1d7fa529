// The physics layer against a bare Bullet world holding the same bodies, in one binary so the ratio is
// measured in one run: 24 capsule runners on a floor, 300 static boxes, 40 kinematic boxes sweeping in
// circles. Step: one 0.02 s step including the kinematic moves, with every runner steered as the game
// steers its runners (a new horizontal velocity each step, so none ever sleeps: `awake` says so).
// Linecast: closest-hit segments across it. ShortRays: the runners' own probes (a floor probe 1 m down and
// four 1.5 m wall probes from each runner's centre, skipping its own capsule) through the engine's Raycast
// against Bullet's bare rayTest on the same world (its tree walk, a closest-hit callback that skips the
// runner's object), timed in alternating batches: engine_ns and bare_ns per ray and their ratio; tree_ns is
// the engine's Raycast with the broadphase's leaf grid switched off.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/IndexedBroadphase.h"
#include "engine/physics/PhysicsObjectInfo.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace {

using engine::Vec3;

// OurScene and BareScene place their bodies with the same index formulas and drive them from a
// step counter, so without any randomness both go through the same motions. Their constructors
// already run 100 steps, so timing starts with settled contacts. The step benchmarks advance a
// scene in each iteration and read their counters from its final state, while the linecast
// benchmarks query a scene that stands still. BM_ShortRays uses the engine's scene alone and sends
// identical probes through three ways of casting, switching the broadphase's grid off and on
// between batches.
double AwakeDynamic(btDiscreteDynamicsWorld& w) {
  int n = 0;
  for (int i = 0; i < w.getNumCollisionObjects(); ++i) {
    const btCollisionObject* o = w.getCollisionObjectArray()[i];
    // Movers are kinematic and kept active in the bare scene, so counting them would hide sleeping
    // runners. There the full count is the 24 runners.
    if (!o->isStaticOrKinematicObject() && o->isActive()) ++n;
  }
  return n;
}

constexpr int kRunners = 24;
constexpr int kStatics = 300;
constexpr int kMovers = 40;
constexpr float kStep = 0.02f;

Vec3 StaticPos(int i) {
  return Vec3(-45.0f + static_cast<float>(i % 20) * 4.5f, 0.5f, -30.0f - static_cast<float>(i / 20) * 6.0f);
}
// 4 rows of 6, from (-12, 0) to (13, 12) in x and z. The centre at y = 1 puts the foot of a 2 m
// capsule at floor height.
Vec3 RunnerPos(int i) {
  return Vec3(-12.0f + static_cast<float>(i % 6) * 5.0f, 1.0f, static_cast<float>(i / 6) * 4.0f);
}
// The horizontal velocity a runner is steered with at a step: 4 m/s, turning slowly, different per runner.
Vec3 RunnerSteer(int i, int step) {
  // 0.05 rad per 0.02 s step is 2.5 rad/s, which at 4 m/s makes a circle of about 1.6 m radius, so
  // an unhindered runner stays near its place. The 0.7 per index gives neighbours different
  // headings.
  const float a = static_cast<float>(step) * 0.05f + static_cast<float>(i) * 0.7f;
  return Vec3(4.0f * std::cos(a), 0.0f, 4.0f * std::sin(a));
}
// Each mover circles its grid point at a radius of 2 m and 1 rad/s, so about 2 m/s and a full turn
// in some 314 steps. The index also shifts the phase, so they do not move in unison.
Vec3 MoverPos(int i, int step) {
  const float a = static_cast<float>(step) * kStep + static_cast<float>(i);
  return Vec3(-40.0f + static_cast<float>(i % 10) * 9.0f + 2.0f * std::cos(a), 1.0f,
              30.0f + static_cast<float>(i / 10) * 8.0f + 2.0f * std::sin(a));
}
// Segments from the runners' area forwards, as the runners' probes cast them.
Vec3 RayStart(int i) {
  // 80 starting points 1 m apart, from x = -40 to 39. At 0.8 m the segment passes below the 1 m
  // tops of the static boxes and can hit them.
  return Vec3(-40.0f + static_cast<float>(i % 80), 0.8f, 10.0f);
}
// Fans out by -3 to 3 m in x while going from z = 10 to z = -50, past the runners and through the
// first four rows of static boxes. Since 7 and 80 share no factor, there are 560 different
// segments.
Vec3 RayEnd(int i) {
  return RayStart(i) + Vec3(static_cast<float>(i % 7) - 3.0f, 0.0f, -60.0f);
}

// The scene holds all nodes and components; the pointers here are borrowed and serve to steer the
// bodies in each step.
struct OurScene {
  engine::Scene scene;
  engine::PhysicsWorld* world = nullptr;
  std::vector<engine::RigidBody*> movers;
  std::vector<engine::RigidBody*> runners;
  int step = 0;

  OurScene() {
    world = &scene.GetOrAddSystem<engine::PhysicsWorld>();
    engine::Node* floor = scene.CreateNode("floor");
    floor->GetTransform().SetPosition(Vec3(0, -0.5f, 0));
    floor->AddComponent<engine::BoxCollider>()->SetSize(Vec3(200, 1, 200));
    for (int i = 0; i < kStatics; ++i) {
      engine::Node* n = scene.CreateNode("box");
      n->GetTransform().SetPosition(StaticPos(i));
      n->AddComponent<engine::BoxCollider>();
    }
    for (int i = 0; i < kRunners; ++i) {
      engine::Node* n = scene.CreateNode("runner");
      n->GetTransform().SetPosition(RunnerPos(i));
      n->AddComponent<engine::CapsuleCollider>();
      auto* b = n->AddComponent<engine::RigidBody>();
      // A capsule free to rotate would tip over while being steered. The bare scene gets the same
      // effect from a zero angular factor.
      b->SetConstraints(engine::kFreezeRotation);
      runners.push_back(b);
    }
    for (int i = 0; i < kMovers; ++i) {
      engine::Node* n = scene.CreateNode("mover");
      n->GetTransform().SetPosition(MoverPos(i, 0));
      n->AddComponent<engine::BoxCollider>()->SetSize(Vec3(2, 1, 2));
      auto* b = n->AddComponent<engine::RigidBody>();
      // Kinematic bodies follow the given positions and are not pushed by the runners.
      b->SetKinematic(true);
      movers.push_back(b);
    }
    for (int i = 0; i < 100; ++i) Step();  // settle the runners
  }

  // The counter goes up first, so the movers, placed at step 0 on creation, head for the next
  // point on their circle. All targets and velocities are set before the world advances, as in the
  // bare scene.
  void Step() {
    ++step;
    for (int i = 0; i < kMovers; ++i) movers[static_cast<size_t>(i)]->MovePosition(MoverPos(i, step));
    for (int i = 0; i < kRunners; ++i) {
      engine::RigidBody& r = *runners[static_cast<size_t>(i)];
      const Vec3 v = RunnerSteer(i, step);
      // Only the horizontal part is steered. Keeping the vertical velocity leaves falling and
      // floor contact to the physics.
      r.SetVelocity(Vec3(v.x, r.Velocity().y, v.z));
    }
    world->Step(kStep);
  }
};

// The world is built from the addresses of the dispatcher, broadphase, solver and configuration,
// so these are declared before it. The shapes are shared between bodies, bodies owns the rigid
// bodies, and movers and runners only point to them.
struct BareScene {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  // Bullet takes half extents: this is the 200 by 1 by 200 m floor of the engine scene.
  btBoxShape floorShape{btVector3(100, 0.5f, 100)};
  btBoxShape boxShape{btVector3(0.5f, 0.5f, 0.5f)};
  btBoxShape moverShape{btVector3(1, 0.5f, 1)};
  // Radius and length of the cylinder without its caps, so the full height is 1 + 2 * 0.5 = 2 m.
  btCapsuleShape capsuleShape{0.5f, 1.0f};
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<btRigidBody*> movers;
  std::vector<btRigidBody*> runners;
  int step = 0;

  // Mass 0 makes a static body, for which the inertia stays zero. No motion state is given, so the
  // start pose comes from the construction info. The returned pointer stays valid as the list
  // grows, because the list moves only the owning pointers.
  btRigidBody* Add(btCollisionShape* shape, float mass, const Vec3& p) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo ci(mass, nullptr, shape, inertia);
    ci.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
    ci.m_friction = 0.6f;  // as the colliders default to
    auto body = std::make_unique<btRigidBody>(ci);
    btRigidBody* raw = body.get();
    world.addRigidBody(raw);
    bodies.push_back(std::move(body));
    return raw;
  }

  BareScene() {
    world.setGravity(btVector3(0, -9.81f, 0));
    // Bullet then refreshes the bounds of active objects only and passes over the static boxes in
    // each step.
    world.setForceUpdateAllAabbs(false);  // as the layer does
    Add(&floorShape, 0, Vec3(0, -0.5f, 0));
    for (int i = 0; i < kStatics; ++i) Add(&boxShape, 0, StaticPos(i));
    for (int i = 0; i < kRunners; ++i) {
      runners.push_back(Add(&capsuleShape, 1, RunnerPos(i)));
      runners.back()->setAngularFactor(btVector3(0, 0, 0));
    }
    for (int i = 0; i < kMovers; ++i) {
      btRigidBody* b = Add(&moverShape, 0, MoverPos(i, 0));
      // With mass 0 the body was added as static; the flag turns it into one that is moved by
      // setting its pose.
      b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      // Bullet puts a static body to sleep when it is added, so this comes afterwards. An inactive
      // mover would not get its bounds refreshed as it circles.
      b->setActivationState(DISABLE_DEACTIVATION);
      movers.push_back(b);
    }
    // The same number of steps as in the engine scene, so both start timing at step 100 with equal
    // mover targets and steering angles.
    for (int i = 0; i < 100; ++i) Step();
  }

  void Step() {
    ++step;
    for (int i = 0; i < kMovers; ++i) {
      const Vec3 p = MoverPos(i, step);
      // Starts from the current transform so that only the origin changes and the rotation is
      // kept.
      btTransform t = movers[static_cast<size_t>(i)]->getWorldTransform();
      t.setOrigin(btVector3(p.x, p.y, p.z));
      movers[static_cast<size_t>(i)]->setWorldTransform(t);
    }
    for (int i = 0; i < kRunners; ++i) {
      btRigidBody& r = *runners[static_cast<size_t>(i)];
      const Vec3 v = RunnerSteer(i, step);
      r.setLinearVelocity(btVector3(v.x, r.getLinearVelocity().y(), v.z));
      // Setting a velocity does not wake a Bullet body, and a sleeping one would not move. This
      // also restarts its sleep timer.
      r.activate(true);
    }
    // Zero substeps makes Bullet advance once by exactly the given time, without collecting
    // remainders for later calls.
    world.stepSimulation(kStep, 0, kStep);
  }
};

// Building and settling the scene happen before the loop and are not timed. The counters describe
// the world after the last step.
void BM_PhysicsStep_Layer(benchmark::State& state) {
  OurScene s;
  for (auto _ : state) s.Step();
  state.counters["pairs"] = static_cast<double>(s.world->ContactPairCount());
  state.counters["awake"] = AwakeDynamic(s.world->BulletWorld());
  state.counters["manifolds"] = s.world->BulletWorld().getDispatcher()->getNumManifolds();
}
BENCHMARK(BM_PhysicsStep_Layer)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStep_BareBullet(benchmark::State& state) {
  BareScene s;
  for (auto _ : state) s.Step();
  state.counters["awake"] = AwakeDynamic(s.world);
  state.counters["manifolds"] = s.world.getDispatcher()->getNumManifolds();
}
BENCHMARK(BM_PhysicsStep_BareBullet)->Unit(benchmark::kMicrosecond);

void BM_Linecast_Layer(benchmark::State& state) {
  OurScene s;
  int i = 0, hits = 0;
  for (auto _ : state) {
    engine::RaycastHit hit;
    // The scene is not stepped here, so a given index yields the same segment against the same
    // bodies each time.
    hits += s.world->Linecast(RayStart(i), RayEnd(i), &hit, engine::kDefaultRaycastLayers) ? 1 : 0;
    benchmark::DoNotOptimize(hit);
    // One cycle of 997 covers all 560 different segments and then repeats the first 437.
    i = (i + 1) % 997;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["hit_rate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Linecast_Layer);

void BM_Linecast_BareBullet(benchmark::State& state) {
  BareScene s;
  int i = 0, hits = 0;
  for (auto _ : state) {
    const Vec3 a = RayStart(i), b = RayEnd(i);
    const btVector3 from(a.x, a.y, a.z), to(b.x, b.y, b.z);
    // Made anew for each ray, because the callback keeps the closest fraction found so far and
    // would cut later rays short.
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    s.world.rayTest(from, to, cb);
    hits += cb.hasHit() ? 1 : 0;
    benchmark::DoNotOptimize(cb.m_hitPointWorld);
    i = (i + 1) % 997;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["hit_rate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Linecast_BareBullet);

// Bullet's closest-hit callback, minus one object (the caster's own capsule).
struct ClosestNotMe : btCollisionWorld::ClosestRayResultCallback {
  // With a null object nothing is left out and the callback acts like its base.
  ClosestNotMe(const btVector3& from, const btVector3& to, const btCollisionObject* me)
      : ClosestRayResultCallback(from, to), me_(me) {}
  // Asked per broadphase candidate before the shape is tested, so the caster's capsule is dropped
  // early. The base check still applies the group and mask rules.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return proxy->m_clientObject != me_ && ClosestRayResultCallback::needsCollision(proxy);
  }
  const btCollisionObject* me_;
};

// The world stands still throughout, so all three casters meet the same bodies. 24 runners with 5
// probes each make 120 probes, and 20 rounds make 2400 rays per caster and iteration.
void BM_ShortRays(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  OurScene s;
  // A cast to a reference throws when the broadphase is of another type, so the grid switch below
  // cannot silently do nothing.
  auto& bp = dynamic_cast<engine::IndexedBroadphase&>(*s.world->BulletWorld().getBroadphase());
  // Holds the caster twice, as the node the engine's Raycast skips and as the Bullet object the
  // bare callback skips.
  struct Probe {
    Vec3 from, dir;
    float length;
    const engine::Node* self;
    const btCollisionObject* selfObject;
  };
  std::vector<Probe> probes;
  const auto& objects = s.world->BulletWorld().getCollisionObjectArray();
  for (engine::RigidBody* r : s.runners) {
    const btCollisionObject* me = nullptr;
    for (int i = 0; i < objects.size(); ++i)
      if (const auto* info = static_cast<const engine::PhysicsObjectInfo*>(objects[i]->getUserPointer());
          info && info->body == r && !info->collider)
        me = objects[i];
    const Vec3 c = r->Position();
    probes.push_back(Probe{c, Vec3(0, -1, 0), 1.0f, r->GetNode(), me});
    for (const Vec3& d : {Vec3(1, 0, 0), Vec3(-1, 0, 0), Vec3(0, 0, 1), Vec3(0.6f, 0, -0.8f)})
      probes.push_back(Probe{c, d, 1.5f, r->GetNode(), me});
  }
  const auto rounds = 20;
  double engineNs = 0, treeNs = 0, bareNs = 0;
  int64_t rays = 0, engineHits = 0, bareHits = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (int k = 0; k < rounds; ++k)
      for (const Probe& p : probes) {
        engine::RaycastHit hit;
        engineHits += s.world->Raycast(p.from, p.dir, &hit, p.length, engine::kDefaultRaycastLayers,
                                       engine::QueryTriggerInteraction::Ignore, p.self);
        benchmark::DoNotOptimize(hit);
      }
    const auto t1 = Clock::now();
    bp.SetGridRays(false);
    for (int k = 0; k < rounds; ++k)
      for (const Probe& p : probes) {
        engine::RaycastHit hit;
        s.world->Raycast(p.from, p.dir, &hit, p.length, engine::kDefaultRaycastLayers,
                         engine::QueryTriggerInteraction::Ignore, p.self);
        benchmark::DoNotOptimize(hit);
      }
    const auto t2 = Clock::now();
    for (int k = 0; k < rounds; ++k)
      for (const Probe& p : probes) {
        const Vec3 e = p.from + p.dir * p.length;
        const btVector3 from(p.from.x, p.from.y, p.from.z), to(e.x, e.y, e.z);
        ClosestNotMe cb(from, to, p.selfObject);
        s.world->BulletWorld().rayTest(from, to, cb);
        bareHits += cb.hasHit() ? 1 : 0;
        benchmark::DoNotOptimize(cb.m_hitPointWorld);
      }
    bp.SetGridRays(true);
    const auto t3 = Clock::now();
    engineNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
    treeNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
    bareNs += std::chrono::duration<double, std::nano>(t3 - t2).count();
    rays += rounds * static_cast<int64_t>(probes.size());
  }
  state.counters["engine_ns"] = engineNs / static_cast<double>(rays);
  state.counters["tree_ns"] = treeNs / static_cast<double>(rays);
  state.counters["bare_ns"] = bareNs / static_cast<double>(rays);
  state.counters["engine_vs_bare"] = engineNs / bareNs;
  state.counters["hit_rate"] = static_cast<double>(engineHits) / static_cast<double>(rays);
  state.counters["bare_hit_rate"] = static_cast<double>(bareHits) / static_cast<double>(rays);
}
BENCHMARK(BM_ShortRays)->Unit(benchmark::kMicrosecond);

}  // namespace
