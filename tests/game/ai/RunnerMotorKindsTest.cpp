// What the player's runner and a race computer runner share through their RunnerMotor, run over both kinds:
// the start slots, running at the run speed with walls stopping one axis, the jump lock, knock-downs by
// gears and getting up again, and the door memory. Where the kinds are tuned apart (jump lock, knock-down
// threshold, time on the ground) each kind's traits say what to expect.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "AiFixture.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "game/runner/GameRoleContorll.h"

namespace aitest {
namespace {

template <class C>
struct Kind;

template <>
struct Kind<GameRoleContorll> {
  static constexpr float kJumpLock = 1.3f;
  static constexpr float kGroundTime = 1.0f;         // on the ground this long, control returns in any case
  static constexpr bool kSoftHitKnocksDown = false;  // a gear pushing with 150 N only tumbles the player

  static GameRoleContorll* Make(engine::Scene& scene, int slot) {
    GameMineModel::Ins().RolePosIndex = slot;
    auto* role = engine::Templates::Instantiate("Prefab/Roles/Role", scene.CreateNode("Roles"));
    auto* c = role->AddComponent<GameRoleContorll>();
    c->OnRolePosReset({});
    return c;
  }
  /// Without a camera the stick's frame is the world's: (h, v) runs towards (-h, 0, -v).
  static void Steer(GameRoleContorll* c, float h, float v) { c->WantMove(h, v); }
  static void WishJump(GameRoleContorll* c) { c->WantJump(); }
};

template <>
struct Kind<GameAiFool> {
  static constexpr float kJumpLock = 1.2f;
  static constexpr float kGroundTime = 3.0f;
  static constexpr bool kSoftHitKnocksDown = true;  // any push of a gear knocks a computer runner down

  static GameAiFool* Make(engine::Scene& scene, int slot) {
    // Slot i for runner i: the player stands on the last slot.
    GameModel::Ins().MaxAiLoadCount = 24;
    GameMineModel::Ins().RolePosIndex = 23;
    Node* ai = engine::Templates::Instantiate("Prefab/Roles/Ai", &scene.Root());
    auto* c = ai->AddComponent<GameAiFool>();
    c->Id = slot;
    c->Brain.ChangeTime = c->Brain._changeTime2 = 1e6f;  // no think step: only the behaviour handed out holds
    c->ResetRoleData();
    return c;
  }
  static void Steer(GameAiFool* c, float h, float v) {
    c->CurrentBehaviour = h == 0 && v == 0 ? AiBehaviour::Make(AiBehaviourEnum::Idle)
                                           : AiBehaviour::Make(AiBehaviourEnum::Move, Vec3(h, 0, v), false);
  }
  static void WishJump(GameAiFool* c) {
    c->CurrentBehaviour = AiBehaviour::Make(AiBehaviourEnum::Jump, Vec3(0), true);
  }
};

template <class C>
class RunnerKinds : public AiFixture {
 protected:
  using K = Kind<C>;

  /// A runner of this kind on start slot `slot` of a level whose start line lies on a floor, round started.
  C* Ready(int slot = 2) {
    Floor();
    StartRows();
    C* c = K::Make(S(), slot);
    Go();
    Frames(30);  // settle on the floor
    return c;
  }
  engine::RigidBody* Body(C* c) { return c->GetNode()->template GetComponent<engine::RigidBody>(); }
  static engine::Collision Hit(Node* other, float force) {
    engine::Collision hit;
    hit.node = other;
    hit.impulse = Vec3(force * engine::Time::FixedDeltaTime(), 0, 0);
    return hit;
  }
};

using Kinds = ::testing::Types<GameRoleContorll, GameAiFool>;
TYPED_TEST_SUITE(RunnerKinds, Kinds);

TYPED_TEST(RunnerKinds, StandsOnItsStartSlotUnderItsRow) {
  Node* level = this->StartRows();
  for (int slot : {0, 5, 6, 13, 22}) {
    SCOPED_TRACE(slot);
    TypeParam* c = TestFixture::K::Make(this->S(), slot);
    Node* runner = c->GetNode();
    EXPECT_EQ(runner->Parent(), level->Find("cAndR/" + std::to_string(slot / 6)));
    EXPECT_EQ(runner->GetTransform().LocalPosition(), Vec3((slot % 6) * 5.0f - 12.0f, -278.47f, 0.0f));
    EXPECT_NEAR(runner->GetTransform().Position().y, 0.0f, 1e-3f) << "the slot stands on the start line";
    engine::Node::Destroy(runner);
    this->S().FlushDestroyed();
  }
}

TYPED_TEST(RunnerKinds, RunsAtItsSpeedAndAWallStopsOnlyTheAxisItBlocks) {
  TypeParam* c = this->Ready(2);  // at x = -2
  struct Case {
    float h, v;
    Vec3 wall;      // centre of a wall 2 m high and 0.6 m thick, from the runner (none when zero)
    Vec3 expected;  // metres run in 0.5 s at 8 m/s
  };
  const float s = 0.5f * c->Speed;
  const float d = s * 0.70710678f;  // each axis of a diagonal input (a computer runner's is normalised)
  const bool diagonalFull = std::is_same_v<TypeParam, GameRoleContorll>;  // the stick's diagonal is (1, 1)
  const float diag = diagonalFull ? s : d;
  const Case cases[] = {
      {0, 1, Vec3(0), Vec3(0, 0, -s)},            // v > 0: along the course (-z)
      {1, 0, Vec3(0), Vec3(-s, 0, 0)},            // h > 0: towards -x
      {1, 1, Vec3(-1, 1, 0), Vec3(0, 0, -diag)},  // a wall on the -x side keeps the forward run
      {1, 1, Vec3(0, 1, -1), Vec3(-diag, 0, 0)},  // a wall ahead keeps the sideways run
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << "input " << k.h << "," << k.v);
    Node* wall = nullptr;
    const Vec3 from = c->GetTransform().Position();
    if (k.wall != Vec3(0)) {
      const Vec3 size = k.wall.x != 0 ? Vec3(0.6f, 2, 40) : Vec3(40, 2, 0.6f);
      wall = this->Box("Wall", from + k.wall, size, "Default");
    }
    TestFixture::K::Steer(c, k.h, k.v);
    this->Seconds(0.5f);
    const Vec3 moved = c->GetTransform().Position() - from;
    EXPECT_NEAR(moved.x, k.expected.x, 0.25f);
    EXPECT_NEAR(moved.z, k.expected.z, 0.25f);
    EXPECT_NEAR(c->GetTransform().Position().y, 0.0f, 0.05f) << "still on the floor";
    TestFixture::K::Steer(c, 0, 0);
    this->Frames(2);
    if (wall) engine::Node::Destroy(wall);
  }
}

TYPED_TEST(RunnerKinds, JumpsOncePerLockEvenAfterLandingEarly) {
  TypeParam* c = this->Ready();
  using K = typename TestFixture::K;
  c->Jump = 2;  // a hop of 3 m/s: back on the floor after about 0.6 s, well inside the lock
  K::WishJump(c);
  this->Frames(1);
  ASSERT_TRUE(c->IsJumping());
  this->Seconds(0.25f);
  EXPECT_GT(c->GetTransform().Position().y, 0.3f);
  this->Seconds(0.5f);
  EXPECT_NEAR(c->GetTransform().Position().y, 0.0f, 0.05f) << "landed";
  K::WishJump(c);  // 0.75 s after take-off: still locked, and a kept wish runs out before the lock does
  this->Seconds(0.25f);
  EXPECT_NEAR(c->GetTransform().Position().y, 0.0f, 0.05f);
  // The lock lasts what the kind is tuned to.
  this->Seconds(K::kJumpLock - 1.0f - 0.05f);
  EXPECT_TRUE(c->IsJumping());
  this->Seconds(0.1f);
  EXPECT_FALSE(c->IsJumping());
  K::WishJump(c);
  this->Frames(1);
  EXPECT_TRUE(c->IsJumping());
  this->Seconds(0.25f);
  EXPECT_GT(c->GetTransform().Position().y, 0.3f);
}

TYPED_TEST(RunnerKinds, NeverJumpsFromASurfaceThatIsNotAFloor) {
  TypeParam* c = this->Ready();
  this->S().FindNode("Floor")->SetLayer(engine::Layers::Require("Default"));
  this->Seconds(0.5f);  // the grace after the floor ended is over
  for (int i = 0; i < 3; ++i) {
    TestFixture::K::WishJump(c);
    this->Frames(10);
    EXPECT_FALSE(c->IsJumping());
  }
}

TYPED_TEST(RunnerKinds, GearsKnockItDownAndItGetsUpByTheFirstRecoveryRuleThatHolds) {
  using K = typename TestFixture::K;
  struct Case {
    const char* what;
    float slide;       // m/s the runner keeps sliding at (set every frame)
    float groundTime;  // ControlGroundTime (0: the kind's)
    float expectedUp;  // seconds until control returns
  };
  const Case cases[] = {
      {"sliding fast: after its time on the ground", 3.0f, 0.0f, K::kGroundTime},
      {"nearly stopped: once the knock-down time ran out", 0.5f, 10.0f, 2.0f},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    this->scene_ = std::make_unique<engine::Scene>();
    TypeParam* c = this->Ready();
    RunnerMotor& m = c->Motor();
    if (k.groundTime > 0) m.ControlGroundTime = k.groundTime;
    Node* gear = this->Box("gear", Vec3(30, 1, 0), Vec3(1), "Gear");
    c->OnCollisionEnter(this->Hit(gear, 250));
    ASSERT_FALSE(c->InControl());
    EXPECT_FLOAT_EQ(c->ControlTimeLeft(), m.ControlTime);
    const Vec3 from = c->GetTransform().Position();
    K::Steer(c, 0, 1);
    float down = 0;
    for (; !c->InControl() && down < 5.0f; down += this->kDt) {
      this->Body(c)->SetVelocity(Vec3(k.slide, 0, 0));
      this->Frames(1);
    }
    EXPECT_NEAR(down, k.expectedUp, 0.05f);
    EXPECT_FLOAT_EQ(c->ControlTimeLeft(), -1.0f);
    EXPECT_NEAR(c->GetTransform().Position().z, from.z, 0.2f) << "the input did nothing while it was down";
    EXPECT_EQ(this->Body(c)->Constraints() & engine::kFreezeRotation, engine::kFreezeRotation);
  }
}

TYPED_TEST(RunnerKinds, WhatAGearContactDoesToARunnerInControlOrDown) {
  TypeParam* c = this->Ready();
  Node* gear = this->Box("gear", Vec3(30, 1, 0), Vec3(1), "Gear");
  Node* ball = this->Box("ball", Vec3(-30, 1, 0), Vec3(1), "BallGear");
  Node* wall = this->Box("wall", Vec3(0, 1, 30), Vec3(1), "Default");

  c->OnCollisionEnter(this->Hit(wall, 1000));
  EXPECT_TRUE(c->InControl()) << "only gears knock down";
  c->OnCollisionEnter(this->Hit(gear, 150));
  EXPECT_EQ(c->InControl(), !TestFixture::K::kSoftHitKnocksDown);

  c->OnCollisionEnter(this->Hit(gear, 250));
  EXPECT_FALSE(c->InControl());
  c->OnCollisionEnter(this->Hit(gear, 0));
  EXPECT_TRUE(c->InControl()) << "a touch without a push ends a knock-down that has only just begun";
  EXPECT_EQ(c->ControlTimeLeft(), 0.0f);

  c->OnCollisionEnter(this->Hit(ball, 250));
  EXPECT_FALSE(c->InControl()) << "ball gears knock down too";
  this->Body(c)->SetVelocity(Vec3(3, 0, 0));
  this->Frames(30);
  const float left = c->ControlTimeLeft();
  EXPECT_LT(left, c->Motor().ControlTime);
  c->OnCollisionEnter(this->Hit(gear, 250));
  c->OnCollisionEnter(this->Hit(gear, 0));
  EXPECT_FALSE(c->InControl());
  EXPECT_EQ(c->ControlTimeLeft(), left) << "a runner already down keeps what is left of its time";
}

TYPED_TEST(RunnerKinds, BumpingIntoADoorPieceTeachesEveryRunnerItsDoor) {
  TypeParam* c = this->Ready();
  struct Case {
    const char* piece;
    const char* layer;
    bool remembered;
  };
  const Case cases[] = {
      {"对象001", "StaticDoor", true},
      {"对象003", "Default", true},
      {"对象002", "StaticDoor", false},  // not a door piece
      {"对象001", "Ignore2", false},     // pieces on Ignore2 are scenery
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << k.piece << " on " << k.layer);
    GameAiModel::Ins().ClearData();
    Node* door = this->S().CreateNode("Door");
    Node* piece = this->Box(k.piece, Vec3(0, 2, -5), Vec3(2, 4, 0.5f), k.layer, door->CreateChild("frame"));
    c->OnCollisionEnter(this->Hit(piece, 10));
    c->OnCollisionEnter(this->Hit(piece, 10));
    EXPECT_EQ(GameAiModel::Ins().Doors,
              k.remembered ? std::vector<uint64_t>{door->InstanceId()} : std::vector<uint64_t>{});
    EXPECT_TRUE(c->InControl());
    engine::Node::Destroy(door);
  }
}

}  // namespace
}  // namespace aitest
