#include "game/match/RaceStats.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/core/MSG.h"
#include "game/match/DynamicComponent.h"
#include "game/match/GameModel.h"
#include "game/match/GameRoot.h"
#include "game/match/RaceFallProbe.h"
#include "game/profile/GameMineModel.h"

namespace {

engine::Handle<RaceStats>& Instance() {
  static engine::Handle<RaceStats> instance;
  return instance;
}

bool IsSectionName(const std::string& name) {
  return name.size() > 3 && std::isdigit(static_cast<unsigned char>(name[0])) &&
         std::isdigit(static_cast<unsigned char>(name[1])) && name[2] == '_';
}

/// World z extent of the solid floor colliders under `node`; false when it holds none.
bool FloorExtent(const engine::Node& node, float& zMin, float& zMax) {
  static const int floor = engine::Layers::NameToLayer("Floor");
  bool found = false;
  std::vector<engine::Vec3> vertices;
  std::vector<int> indices;
  for (engine::Collider* c : node.GetComponentsInChildren<engine::Collider>(true)) {
    if (c->IsTrigger() || c->GetNode()->Layer() != floor) continue;
    vertices.clear();
    indices.clear();
    c->AppendWorldTriangles(vertices, indices);
    for (const engine::Vec3& v : vertices) {
      if (!found) zMin = zMax = v.z;
      zMin = std::min(zMin, v.z);
      zMax = std::max(zMax, v.z);
      found = true;
    }
  }
  return found;
}

float Ground(const engine::Vec3& a, const engine::Vec3& b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

std::string Seconds(double t) {
  return t < 0 ? "-" : fmt::format("{:.2f}", t);
}

}  // namespace

RaceStats& RaceStats::On(engine::Node& host) {
  RaceStats* stats = host.GetComponent<RaceStats>();
  if (!stats) stats = host.AddComponent<RaceStats>();
  Instance() = engine::Handle<RaceStats>(stats);
  return *stats;
}

RaceStats* RaceStats::Current() {
  return Instance().Get();
}

std::vector<RaceStats::Piece> RaceStats::PiecesOf(const engine::Node& map) {
  std::vector<Piece> pieces;
  // Levels made by the level kit: each section's node stands at its entrance, the next one's at its exit.
  for (size_t i = 0; i < map.ChildCount(); ++i) {
    const engine::Node* child = map.Child(i);
    if (!IsSectionName(child->Name())) continue;
    const float z = child->GetTransform().Position().z;
    pieces.push_back({child->Name(), -std::numeric_limits<float>::infinity(), z});
  }
  if (!pieces.empty()) {
    std::stable_sort(pieces.begin(), pieces.end(),
                     [](const Piece& a, const Piece& b) { return a.zMax > b.zMax; });
    for (size_t i = 0; i + 1 < pieces.size(); ++i) pieces[i].zMin = pieces[i + 1].zMax;
    return pieces;
  }
  // Hand-made levels: the children that hold floors, over the depth their floors cover, and the holes
  // between them as pieces of their own ("Gap_Floor1_Floor2").
  std::vector<Piece> floors;
  for (size_t i = 0; i < map.ChildCount(); ++i) {
    Piece p{map.Child(i)->Name(), 0, 0};
    if (FloorExtent(*map.Child(i), p.zMin, p.zMax)) floors.push_back(std::move(p));
  }
  std::stable_sort(floors.begin(), floors.end(),
                   [](const Piece& a, const Piece& b) { return a.zMax > b.zMax; });
  float covered = std::numeric_limits<float>::infinity();  // the lowest z covered by the floors so far
  for (size_t i = 0; i < floors.size(); ++i) {
    if (i > 0 && floors[i].zMax < covered - 0.05f)
      pieces.push_back({"Gap_" + pieces.back().name + "_" + floors[i].name, floors[i].zMax, covered});
    covered = std::min(covered, floors[i].zMin);
    pieces.push_back(floors[i]);
  }
  return pieces;
}

int RaceStats::PieceAt(const std::vector<Piece>& pieces, float z) {
  int nearest = -1;
  float best = std::numeric_limits<float>::infinity();
  for (size_t i = 0; i < pieces.size(); ++i) {
    const Piece& p = pieces[i];
    if (z > p.zMin && z <= p.zMax) return static_cast<int>(i);  // a section begins at its entrance
    const float d = z > p.zMax ? z - p.zMax : p.zMin - z;
    if (d < best) {
      best = d;
      nearest = static_cast<int>(i);
    }
  }
  return nearest;
}

void RaceStats::Start() {
  RegisterMsg(MSG::OnRoleCanBehaviour, &RaceStats::OnGo);
  RegisterMsg(MSG::OnSomeBodyWin, &RaceStats::OnQualified);
  RegisterMsg(MSG::OnGameWin, &RaceStats::OnRoundOver);
  RegisterMsg(MSG::OnClearMap, &RaceStats::OnCleared);
}

void RaceStats::OnDestroy() {
  MonoBase::OnDestroy();
  if (Instance().Get() == this) Instance() = {};
}

double RaceStats::Now() const {
  return engine::Time::TimeSinceStart() - _goTime;
}

void RaceStats::OnGo(const MsgArgs&) {
  GameModel& model = GameModel::Ins();
  auto* root = GetNode()->GetComponent<GameRoot>();
  engine::Node* scene = root ? root->GameScene.Get() : nullptr;
  engine::Node* map = scene && scene->ChildCount() > 0 ? scene->Child(scene->ChildCount() - 1) : nullptr;
  _recording = map != nullptr;
  _ended = false;
  _level = model.LevelCurrent;
  _goTime = engine::Time::TimeSinceStart();
  _endTime = 0;
  _nextFooting = 0;
  _nextStall = 0;
  _outcome = "running";
  _place = 0;
  _playerTime = _tenthTime = -1;
  _qualified = 0;
  _pieces = map ? PiecesOf(*map) : std::vector<Piece>{};
  _rivalFalls.assign(_pieces.size(), 0);
  _playerFalls.assign(_pieces.size(), 0);
  _falls.clear();
  _falls.reserve(kFallLines);
  _runners.clear();
  for (size_t i = 0; i < model.AllAiTrans.size(); ++i) {
    Runner r;
    r.node = model.AllAiTrans[i];
    r.id = static_cast<int>(i);
    _runners.push_back(r);
  }
  if (engine::Node* mine = GameMineModel::Ins().MineTrans.Get()) {
    Runner r;
    r.node = engine::Handle<engine::Node>(mine);
    r.id = model.RoleId;
    r.player = true;
    _runners.push_back(r);
  }
  if (map) AttachFallProbes(*map);
}

void RaceStats::AttachFallProbes(engine::Node& node) {
  if (DynamicComponent::Find(node, "GameRelifeWall") && !node.GetComponent<RaceFallProbe>())
    node.AddComponent<RaceFallProbe>();
  for (size_t i = 0; i < node.ChildCount(); ++i) AttachFallProbes(*node.Child(i));
}

RaceStats::Runner* RaceStats::RunnerOfNode(const engine::Node& node) {
  for (Runner& r : _runners)
    if (r.node.Get() == &node) return &r;
  return nullptr;
}

void RaceStats::OnQualified(const MsgArgs& args) {
  if (!_recording || _ended || args.empty() || !args[0].IsInt()) return;
  for (Runner& r : _runners)
    if (!r.player && r.id == args[0].AsInt() && r.qualifiedAt < 0) {
      r.qualifiedAt = Now();
      ++_qualified;
    }
}

void RaceStats::OnRoundOver(const MsgArgs& args) {
  if (!_recording || _ended) return;
  const GameModel& model = GameModel::Ins();
  const int id = !args.empty() && args[0].IsInt() ? args[0].AsInt() : -1;
  const double t = Now();
  if (id == model.RoleId) {
    _outcome = "win";
    _place = model.CurrentSelfWinNum;
    _playerTime = t;
    for (Runner& r : _runners)
      if (r.player) r.qualifiedAt = t;
  } else if (id < 0) {
    _outcome = "timeout";
  } else {
    _outcome = "fail";
    OnQualified(args);
    _tenthTime = t;
  }
  LookForStalls(t);
  _endTime = t;
  _ended = true;
}

void RaceStats::OnCleared(const MsgArgs&) {
  // The map and its runners go; what was recorded stays readable.
  if (_recording && !_ended) _endTime = Now();
  _recording = false;
  for (Runner& r : _runners) r.node = {};
}

void RaceStats::OnFall(engine::Node& runner) {
  if (!_recording || _ended) return;
  Runner* r = RunnerOfNode(runner);
  if (!r) return;
  ++r->falls;
  // The respawn moves it: a runner that keeps falling at one spot is not standing still there, and the
  // height it runs at is to be found again.
  r->anchor = runner.GetTransform().Position();
  r->anchorTime = Now();
  r->footed = false;
  const int piece = r->footPiece;
  if (piece >= 0) (r->player ? _playerFalls : _rivalFalls)[static_cast<size_t>(piece)]++;
  if (_falls.size() < kFallLines)
    _falls.push_back({Now(), static_cast<int>(r - _runners.data()), piece, r->footAt});
}

void RaceStats::Update() {
  if (!_recording || _ended) return;
  const double t = Now();
  if (t >= _nextFooting) {
    LookAtFooting();
    _nextFooting += kFootingStep;
    if (_nextFooting <= t) _nextFooting = t + kFootingStep;
  }
  if (t >= _nextStall) {
    LookForStalls(t);
    _nextStall += kStallStep;
    if (_nextStall <= t) _nextStall = t + kStallStep;
  }
}

void RaceStats::LookAtFooting() {
  // A fall belongs to the piece where the runner went down off the course: the last look at which it was
  // not yet a metre below the height it last ran at. That height is taken where the runner has moved less
  // than 0.1 m up or down between each of three looks (0.3 s), which the top of a jump's arc is not: a jump
  // that comes down short belongs to the gap, not to the piece it was taken from, and a runner carried on
  // forwards while it drops has left the course already.
  const float level = static_cast<float>(1.0 * kFootingStep);  // at most 1 m/s up or down
  for (Runner& r : _runners) {
    engine::Node* n = r.node.Get();
    if (!n || !n->ActiveInHierarchy() || r.qualifiedAt >= 0) continue;
    const engine::Vec3 p = n->GetTransform().Position();
    r.levelLooks = r.footed && std::abs(p.y - r.lastY) <= level ? r.levelLooks + 1 : 0;
    if (!r.footed || r.levelLooks >= 3) {
      r.groundY = p.y;
      r.footed = true;
    }
    if (p.y >= r.groundY - kOffCourseDrop) {
      r.footPiece = PieceAt(_pieces, p.z);
      r.footAt = p;
    }
    r.lastY = p.y;
  }
}

void RaceStats::LookForStalls(double t) {
  for (Runner& r : _runners) {
    engine::Node* n = r.node.Get();
    if (!n || r.qualifiedAt >= 0 || !n->ActiveInHierarchy()) continue;
    const engine::Vec3 p = n->GetTransform().Position();
    if (!r.seen) {
      r.seen = true;
      r.anchor = p;
      r.anchorTime = t;
      continue;
    }
    const bool moved = Ground(p, r.anchor) > kStallRadius;
    const double still = t - r.anchorTime;
    if (!moved && still > r.longestStall) {
      r.longestStall = still;
      r.stallAt = r.anchor;
      r.stallPiece = PieceAt(_pieces, r.anchor.z);
    }
    if (moved) {
      r.anchor = p;
      r.anchorTime = t;
    }
  }
}

std::string RaceStats::Report() const {
  const double t = _ended || !_recording ? _endTime : Now();
  auto pieceName = [this](int i) { return i >= 0 ? _pieces[static_cast<size_t>(i)].name : std::string("-"); };
  int rivals = 0;
  for (const Runner& r : _runners) rivals += !r.player;
  std::string out = fmt::format(
      "race level={} state={} outcome={} t={:.2f} qualified={} place={} player_time={} tenth_time={} "
      "rivals={}\n",
      _level, _ended ? "ended" : (_recording ? "running" : "stopped"), _outcome, t, _qualified, _place,
      Seconds(_playerTime), Seconds(_tenthTime), rivals);
  for (size_t i = 0; i < _pieces.size(); ++i)
    out += fmt::format("piece i={} name={} zmin={:.2f} zmax={:.2f} rival_falls={} player_falls={}\n", i,
                       _pieces[i].name, std::max(_pieces[i].zMin, -1e6f), _pieces[i].zMax, _rivalFalls[i],
                       _playerFalls[i]);
  for (const Runner& r : _runners)
    out += fmt::format(
        "runner id={} kind={} qualified={} falls={} stall={:.0f} stall_piece={} stall_x={:.1f} "
        "stall_z={:.1f}\n",
        r.id, r.player ? "player" : "rival", Seconds(r.qualifiedAt), r.falls, r.longestStall,
        pieceName(r.stallPiece), r.stallAt.x, r.stallAt.z);
  for (const Fall& f : _falls) {
    const Runner& r = _runners[static_cast<size_t>(f.runner)];
    out += fmt::format("fall t={:.2f} id={} kind={} piece={} x={:.1f} z={:.1f}\n", f.t, r.id,
                       r.player ? "player" : "rival", pieceName(f.piece), f.at.x, f.at.z);
  }
  return out;
}
