#pragma once
// RaceStats: the race recorder of the balancing runs. It sits on the scene root's node and listens to the
// round as it is played: "go" starts a record, qualifications and the round's end close it, and a fall
// probe on each respawn volume under the course reports the runners that drop into it. Between those it
// looks at every runner ten times a second (where it was last up on the course, for the fall's piece) and
// once a second (who stays within a metre of one spot: a stall). A piece is one section of the course: a
// child of the level template named "NN_Kind" as the level kit makes them, or, in hand-made levels, a
// child that holds floor colliders and each hole between two of them. Everything is sized at "go", so a
// running round allocates nothing.
//
// `Report()` prints the record as "key=value" lines for tools (the balancing simulator):
//   race level=N state=running|ended outcome=win|fail|timeout|running t=S qualified=Q place=P
//        player_time=S|- tenth_time=S|- rivals=R
//   piece i=I name=NAME zmin=Z zmax=Z rival_falls=F player_falls=F
//   runner id=ID kind=rival|player qualified=S|- falls=F stall=S stall_piece=NAME|- stall_x=X stall_z=Z
//   fall t=S id=ID kind=rival|player piece=NAME x=X z=Z
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "game/core/MonoBase.h"

class RaceStats : public MonoBase {
 public:
  /// A runner that stays within this distance (metres, on the ground plane) of one spot is standing still.
  static constexpr float kStallRadius = 1.0f;
  /// Seconds between the footing looks (fall pieces) and between the stall looks.
  static constexpr double kFootingStep = 0.1;
  /// A runner this far below the height it last ran at has left the course (jumps come down to it again).
  static constexpr float kOffCourseDrop = 1.0f;
  static constexpr double kStallStep = 1.0;
  /// Falls kept as separate lines; more are still counted per piece.
  static constexpr size_t kFallLines = 400;

  struct Piece {
    std::string name;
    float zMin = 0;  // the course runs towards -z: the entrance is zMax
    float zMax = 0;
  };

  /// The recorder on `host` (the scene root's node), added when missing.
  static RaceStats& On(engine::Node& host);
  /// The recorder of the running scene, or nullptr when none was added.
  static RaceStats* Current();

  /// The course pieces of a level template, front to back.
  static std::vector<Piece> PiecesOf(const engine::Node& map);
  /// Index of the piece at depth z: the one that holds it (a piece begins at its entrance, zMax), else the
  /// nearest; -1 without pieces.
  static int PieceAt(const std::vector<Piece>& pieces, float z);

  /// A runner entered a respawn volume (the fall probe calls it).
  void OnFall(engine::Node& runner);

  bool Recording() const { return _recording; }
  bool Ended() const { return _ended; }
  /// The record as text (see above).
  std::string Report() const;

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  struct Runner {
    engine::Handle<engine::Node> node;
    int id = -1;  // index in GameModel.AllAiTrans, or GameModel.RoleId for the player
    bool player = false;
    double qualifiedAt = -1;
    int falls = 0;
    int footPiece = -1;         // piece of the last look at which the runner was still up on the course
    engine::Vec3 footAt{0.0f};  // and where it was then
    float groundY = 0;          // height at which it last ran level (not rising or dropping)
    float lastY = 0;
    int levelLooks = 0;   // looks in a row at which it moved less than 0.1 m up or down
    bool footed = false;  // groundY holds (false before the first look and after a respawn)
    bool seen = false;    // the stall anchor holds
    engine::Vec3 anchor{0.0f};
    double anchorTime = 0;
    double longestStall = 0;
    engine::Vec3 stallAt{0.0f};
    int stallPiece = -1;
  };
  struct Fall {
    double t = 0;
    int runner = 0;
    int piece = -1;
    engine::Vec3 at{0.0f};  // where the runner was last up on the course
  };

  void OnGo(const MsgArgs&);
  void OnQualified(const MsgArgs&);
  void OnRoundOver(const MsgArgs&);
  void OnCleared(const MsgArgs&);
  void LookAtFooting();
  void LookForStalls(double t);
  void AttachFallProbes(engine::Node& map);
  Runner* RunnerOfNode(const engine::Node& node);
  double Now() const;

  bool _recording = false;
  bool _ended = false;
  int _level = 0;
  double _goTime = 0;
  double _endTime = 0;
  double _nextFooting = 0;
  double _nextStall = 0;
  std::string _outcome = "running";
  int _place = 0;
  double _playerTime = -1;
  double _tenthTime = -1;
  int _qualified = 0;
  std::vector<Piece> _pieces;
  std::vector<Runner> _runners;
  std::vector<int> _rivalFalls;   // per piece
  std::vector<int> _playerFalls;  // per piece
  std::vector<Fall> _falls;
};
