#pragma once
// RaceAiBrain: the steering of a race runner that reads the course with ray casts. Every ChangeTime seconds
// it thinks: it forgets its behaviour and probes what it stands on, what lies ahead (doors, false walls,
// gaps) and picks a short-lived behaviour; every frame it turns the behaviour it holds (or, without one,
// the way to the goal with a random jump now and then) into sideways and forward input and a jump wish.
//
// GameAiFool drives the computer runners with it; the player's autopilot can drive the player's runner with
// the same logic (WorldToStick turns the input into stick input for the camera's frame).
//
// Input convention (world axes; courses run towards world -z): h > 0 moves towards world -x, v > 0 towards
// world -z; a runner moves by (-h, 0, -v) x speed. Units: metres, seconds, metres per second.
//
// On a level with a RaceCoursePath (a course that bends, narrows or forks) the brain works in the course
// frame at the runner instead: "ahead" is along the course, "sideways" across it, behaviours handed out by
// volumes are read in that frame (a piece turned with the course turns its volumes' directions with it), and
// without a behaviour the runner follows the centre line at its own distance from it, taking a route at each
// fork. Its output stays world input. Without a path every direction is the world one, exactly as before.
// Random draws come from engine::Random (seeded runs replay).
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"
#include "game/ai/AiBehaviour.h"
#include "game/runner/RaceCourseGuide.h"

namespace engine {
class Node;
class PhysicsWorld;
}  // namespace engine
class RaceCoursePath;

/// What the brain needs to know of its runner in a frame.
struct RaceAiView {
  /// The runner's node: its own colliders (and those below it) never count as hits.
  const engine::Node* self = nullptr;
  /// Probe base: the middle of the runner's body (world, metres).
  engine::Vec3 position{0.0f};
  /// Run speed (m/s) and the drift of moving floors (x along world x, y along world -z; m/s).
  float speed = 8.0f;
  engine::Vec2 addSpeed{0.0f};
  /// The runner stands on something (or left it a moment ago). The gap look is for a runner that reaches an
  /// edge on foot: one in the air over a gap must not turn aside and drop short of the far side.
  bool grounded = true;
  /// How far a running jump carries the runner (metres); 0: unknown. A random jump whose landing spot is a
  /// hole is not taken.
  float jumpReach = 0.0f;
};

class RaceAiBrain {
 public:
  struct Steer {
    float h = 0.0f;  // sideways input, -1..1
    float v = 0.0f;  // forward input, -1..1
    bool wantJump = false;
  };

  /// Never null: a Default behaviour exists from the start. Trigger volumes replace or edit it.
  AiBehaviourPtr CurrentBehaviour = AiBehaviour::Make(AiBehaviourEnum::Default);
  /// Think interval (s), drawn in [AiThinkMin, AiThinkMax] by DrawTimes.
  float ChangeTime = 0.3f;
  /// Interval between random jump decisions while heading for the goal (s), drawn in [1, 2] by DrawTimes.
  float JumpTime = 1.5f;
  float _jumpTime = 0.0f;     // countdown of JumpTime
  float _changeTime2 = 0.0f;  // countdown to the next think step
  float AiThinkMin = 0.1f;
  float AiThinkMax = 0.5f;
  /// Sign applied to every sideways direction the think step chooses (1 or -1).
  int Type = 1;
  /// The player's autopilot: jump whenever the floor ends right ahead or something low stands in the way,
  /// instead of looking sideways at a gap, and never at random (a random jump near an edge falls short).
  /// Computer runners leave it off and rely on their probes, their random jumps and the course's trigger
  /// volumes.
  bool Assist = false;
  /// The runner's place on the level's course path (unused on levels without one). Its RiskyChance is set
  /// from the runner's speed on each arrival at a fork unless the brain assists (the safe route then).
  RaceCourseGuide Guide;
  /// Metres ahead along the course that a runner without a behaviour steers at.
  static constexpr float kLookAhead = 8.0f;

  /// Draws ChangeTime (and starts the think countdown with it) and JumpTime.
  void DrawTimes();
  /// A chance given per 1/60 s of game time, for a frame of `dt` seconds: the same chance per second of game
  /// time at any frame rate (the rules that say "every frame" were written for 60 frames per second).
  static float PerSixtieth(float chance, float dt);

  /// One frame: the think timer (thinking when it ran out), then the current behaviour or the goal heading.
  /// Both timers keep what a frame overshoots, so they run on game time and not on the frame count.
  /// `previous` is last frame's input, kept when there is no goal. `world` may be null (no probes then).
  Steer Tick(engine::PhysicsWorld* world, const RaceAiView& runner, const engine::Node* goal, float dt,
             const Steer& previous);
  /// The think step alone (resets the behaviour to Default, then runs the probes).
  void Think(engine::PhysicsWorld& world, const RaceAiView& runner);
  /// Uses `path` as the course (nullptr: the straight course towards world -z) and places the runner on it.
  /// Tick does this itself with the path of the runner's scene.
  void UseCourse(const RaceCoursePath* path, const RaceAiView& runner);
  /// Chance that a runner of this run speed takes the risky route at a fork: quick runners dare more.
  static float RiskyChanceFor(float speed);
  /// The current behaviour (or the goal heading) turned into this frame's input.
  Steer Execute(const RaceAiView& runner, const engine::Node* goal, float dt, const Steer& previous);

  /// Stick input (x right, y up) that moves a runner steered in the frame `frame` (the camera pivot's world
  /// rotation: the stick moves by frame * (-x, 0, -y)) the way world input (h, v) would, each axis clamped
  /// to -1..1.
  static engine::Vec2 WorldToStick(float h, float v, const engine::Quat& frame);

  /// Door groups are the grandparents of the door pieces "对象001" / "对象003".
  static const engine::Node* DoorGroup(const engine::Node& piece);
  static bool IsDoorPiece(const engine::Node& n);

 private:
  void Choose(AiBehaviourEnum kind, float x, float z);
  // The course frame: world directions of "ahead" and "towards -x" / "towards +x" of the straight course.
  engine::Vec3 Ahead() const;
  engine::Vec3 TowardsMinusX() const;
  engine::Vec3 TowardsPlusX() const;
  /// Course-frame input (h sideways, v forward) as world input.
  Steer ToWorld(float h, float v, bool jump) const;
  /// World input in the course frame.
  Steer ToLocal(const Steer& s) const;
  /// Forward component (course frame) of world input.
  float ForwardOf(const Steer& s) const;
  /// The floor drift in the course frame (x across, y along).
  engine::Vec2 LocalDrift(const RaceAiView& runner) const;
  /// Across-course distance from `from` to `to` (world x on the straight course).
  float Across(const engine::Vec3& from, const engine::Vec3& to) const;
  /// Along-course distance from `from` to `to`.
  float AlongCourse(const engine::Vec3& from, const engine::Vec3& to) const;
  const RaceCoursePath* course_ = nullptr;
  bool ProbeStandingOn(engine::PhysicsWorld& world, const RaceAiView& runner);
  void ProbeDoor(engine::PhysicsWorld& world, const RaceAiView& runner);
  bool ProbeFalseWall(engine::PhysicsWorld& world, const RaceAiView& runner);
  void ProbeGap(engine::PhysicsWorld& world, const RaceAiView& runner);
  void FoolAi(engine::PhysicsWorld& world, const RaceAiView& runner, const engine::RaycastHit& hit);
  void AiUpAndDoor(engine::PhysicsWorld& world, const engine::RaycastHit& hit);
  bool FloorAhead(engine::PhysicsWorld& world, const RaceAiView& runner) const;
  bool LowObstacleAhead(engine::PhysicsWorld& world, const RaceAiView& runner, const Steer& s) const;
  void MeetMovingObstacle(engine::PhysicsWorld* world, const RaceAiView& runner, float dt, Steer& s);
  float backOff_ = 0.0f;  // seconds left of stepping back from a moving obstacle met too close
  bool LandsOnSomething(engine::PhysicsWorld& world, const RaceAiView& runner, const Steer& s) const;
  bool randomJump_ = false;  // this frame's jump wish is the goal heading's random one
  /// On a course path: steps a runner pinned in one spot aside and back a little for a moment.
  void Unpin(const RaceAiView& runner, float dt);
  engine::Vec3 pinAnchor_{0.0f};
  float pinned_ = 0.0f;
  float sidestep_ = 0.0f;
  engine::Vec3 sidestepDir_{0.0f};
};
