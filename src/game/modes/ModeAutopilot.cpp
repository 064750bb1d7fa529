#include "game/modes/ModeAutopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/ai/RaceAiBrain.h"
#include "game/core/LevelRules.h"
#include "game/match/GameModel.h"
#include "game/modes/BeeAi.h"
#include "game/modes/BeeLevelCold.h"
#include "game/modes/SpecialAi.h"
#include "game/modes/SpecialLevelChild.h"
#include "game/modes/SpecialLevelTv.h"
#include "game/runner/GameRoleContorll.h"

using engine::Vec2;
using engine::Vec3;

namespace {

bool IsMemory(int level) { return LevelRules::IsModeRound(level, LevelKind::Memory); }
bool IsHive(int level) { return LevelRules::IsModeRound(level, LevelKind::Hive); }

constexpr float kHiveStep = 3.6f;   // neighbouring hive tiles are 2.9 m apart
constexpr float kHiveDwell = 0.75f;  // seconds it waits on a touched tile (it falls 1.3 s after the touch)

Vec2 Walk(const Vec3& from, const Vec3& to, float stopWithin) {
  Vec3 d(to.x - from.x, 0, to.z - from.z);
  const float len = glm::length(d);
  if (len < stopWithin) return Vec2(0.0f);
  d /= len;
  return Vec2(-d.x, -d.z);
}

float Flat(const Vec3& a, const Vec3& b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

}  // namespace

// The installed hook: a named type, so that a second installation (a new game in the same process, after the
// race AI installed its own hook again) can tell whether it is already in front.
struct ModePilotHook {
  std::function<Vec2(GameRoleContorll&, bool&)> before;
  Vec2 operator()(GameRoleContorll& runner, bool& jump) const {
    const int level = GameModel::Ins().LevelCurrent;
    if (!IsMemory(level) && !IsHive(level)) return before ? before(runner, jump) : Vec2(0.0f);
    auto* pilot = runner.GetNode()->GetComponent<ModeAutopilot>();
    if (!pilot) pilot = runner.GetNode()->AddComponent<ModeAutopilot>();
    jump = false;
    const Vec2 world = IsMemory(level) ? pilot->SteerMemory(runner) : pilot->SteerHive(runner);
    if (world == Vec2(0.0f)) return world;
    return RaceAiBrain::WorldToStick(world.x, world.y, runner.StickFrame());
  }
};

void ModeAutopilot::Install() {
  if (GameRoleContorll::Autopilot.target<ModePilotHook>()) return;
  GameRoleContorll::Autopilot = ModePilotHook{GameRoleContorll::Autopilot};
}

void ModeAutopilot::Remember() {
  if (tiles_.empty())
    for (SpecialLevelChild* t : GetScene().Root().GetComponentsInChildren<SpecialLevelChild>(true)) tiles_.emplace_back(t);
  for (auto& h : tiles_)
    if (SpecialLevelChild* t = h.Get(); t && t->PictureShown()) seen_[t->Id()] = t->Picture();
}

SpecialLevelChild* ModeAutopilot::ChooseMemoryTile(const Vec3& from, int answer, const SpecialLevelChild* avoid) {
  std::vector<Vec3> others;
  for (const auto& ai : GameModel::Ins().AllAiTrans)
    if (const engine::Node* n = ai.Get(); n && n->ActiveInHierarchy()) others.push_back(n->GetTransform().Position());
  SpecialLevelChild* best = nullptr;
  int bestRank = 3;
  float bestDistance = std::numeric_limits<float>::max();
  for (auto& h : tiles_) {
    SpecialLevelChild* t = h.Get();
    if (!t || !t->GetNode()->ActiveInHierarchy() || t == avoid) continue;
    const auto it = seen_.find(t->Id());
    // What it saw decides first: the answer, then a tile never seen (it may be the answer), then any.
    const int rank = it == seen_.end() ? 1 : (it->second == answer ? 0 : 2);
    const Vec3 p = t->GetTransform().Position();
    // A tile crowded with runners is hard to get onto: the others' bodies stop the way in.
    float d = Flat(from, p);
    for (const Vec3& o : others)
      if (Flat(o, p) < 2.6f) d += 3.0f;
    if (rank < bestRank || (rank == bestRank && d < bestDistance)) {
      best = t;
      bestRank = rank;
      bestDistance = d;
    }
  }
  return best;
}

Vec2 ModeAutopilot::SteerMemory(GameRoleContorll& runner) {
  const GameModel& m = GameModel::Ins();
  if (m.SpecialCurrentRound != round_) {
    round_ = m.SpecialCurrentRound;
    seen_.clear();
    memoryTarget_.Reset();
  }
  const Vec3 at = runner.GetTransform().Position();
  const SpecialLevelTv* tv = GetScene().Root().GetComponentInChildren<SpecialLevelTv>();
  const bool answerShown = tv && tv->Showing();
  const float dt = engine::Time::DeltaTime();
  if (!answerShown) {
    Remember();
    memoryTarget_.Reset();
    // Wait on a tile near the middle (every tile is within reach once the answer shows) that few others
    // crowd, so the way out is free.
    rethink_ -= dt;
    if (!waitTile_ || rethink_ <= 0) {
      waitTile_ = ChooseWaitingTile(at);
      rethink_ = 1.5f;
    }
    if (SpecialLevelChild* w = waitTile_.Get()) return Walk(at, w->GetTransform().Position(), 0.8f);
    return Vec2(0.0f);
  }
  if (!memoryTarget_) {
    memoryTarget_ = ChooseMemoryTile(at, m.SpecialCurrentTarget, nullptr);
    progressClock_ = 0.0f;
    progressFrom_ = memoryTarget_ ? Flat(at, memoryTarget_->GetTransform().Position()) : 0.0f;
  }
  SpecialLevelChild* target = memoryTarget_.Get();
  if (!target) return Vec2(0.0f);
  const Vec3 goal = target->GetTransform().Position();
  // Anywhere well inside the tile will do.
  if (std::abs(at.x - goal.x) < 1.4f && std::abs(at.z - goal.z) < 1.4f) return Vec2(0.0f);
  progressClock_ += dt;
  if (progressClock_ >= 0.4f) {
    const float now = Flat(at, goal);
    if (progressFrom_ - now < 0.8f)
      // Runners stand in the way: another tile of the same kind, if there is one.
      if (SpecialLevelChild* other = ChooseMemoryTile(at, m.SpecialCurrentTarget, target)) memoryTarget_ = other;
    progressClock_ = 0.0f;
    progressFrom_ = Flat(at, memoryTarget_->GetTransform().Position());
  }
  return Walk(at, memoryTarget_->GetTransform().Position(), 0.2f);
}

SpecialLevelChild* ModeAutopilot::ChooseWaitingTile(const Vec3& from) {
  Remember();
  std::vector<Vec3> others;
  for (const auto& ai : GameModel::Ins().AllAiTrans)
    if (const engine::Node* n = ai.Get(); n && n->ActiveInHierarchy()) others.push_back(n->GetTransform().Position());
  const Vec3 middle(SpecialAi::GridX, 0, SpecialAi::GridZ);
  SpecialLevelChild* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (auto& h : tiles_) {
    SpecialLevelChild* t = h.Get();
    if (!t || !t->GetNode()->ActiveInHierarchy()) continue;
    const Vec3 p = t->GetTransform().Position();
    float score = 0.6f * Flat(p, middle) + 0.15f * Flat(p, from);
    for (const Vec3& o : others)
      if (Flat(o, p) < 3.0f) score += 2.5f;
    if (score < bestScore) {
      bestScore = score;
      best = t;
    }
  }
  return best;
}

BeeLevelCold* ModeAutopilot::ChooseHiveTile(const GameRoleContorll& runner) {
  const Vec3 at = runner.GetTransform().Position();
  std::vector<Vec3> others;
  for (const auto& ai : GameModel::Ins().AllAiTrans)
    if (const engine::Node* n = ai.Get(); n && n->ActiveInHierarchy()) others.push_back(n->GetTransform().Position());
  // Intact tiles of the layer it stands on (or just below, when it is dropping onto one).
  std::vector<BeeLevelCold*> intact;
  struct Standing {
    Vec3 at;
    float life;  // seconds it still carries a runner
  };
  std::vector<Standing> standing;
  for (BeeLevelCold* t : HiveTiles()) {
    if (t->GetNode()->IsDestroying()) continue;
    const Vec3 p = t->GetTransform().Position();
    if (p.y > at.y + 0.6f || p.y < at.y - 2.5f) continue;
    standing.push_back({p, t->Touched() ? t->LifeAfterTouch() - t->SinceTouch() : 10.0f});
    if (!t->Touched()) intact.push_back(t);
  }
  // A tile is worth walking to only along floor that still stands when the runner gets there.
  const float speed = std::max(runner.Speed, 1.0f);
  auto floorAllTheWay = [&](const Vec3& to) {
    const float length = Flat(at, to);
    for (float s = 0.8f; s < length; s += 0.8f) {
      const Vec3 q = at + (to - at) * (s / length);
      bool carried = false;
      for (const Standing& p : standing)
        if (Flat(p.at, q) < 1.45f && p.life > s / speed + 0.15f) {
          carried = true;
          break;
        }
      if (!carried) return false;
    }
    return true;
  };
  const Vec3 middle(BeeAi::FallbackX, 0, BeeAi::FallbackZ);
  BeeLevelCold* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (BeeLevelCold* t : intact) {
    if (t == blocked_.Get()) continue;
    const Vec3 p = t->GetTransform().Position();
    const float d = Flat(at, p);
    // A neighbour: the straight way there crosses no hole. Farther tiles only when no neighbour is left.
    if (d > 15.0f || !floorAllTheWay(p)) continue;
    const float far = d > kHiveStep ? 10.0f + d : 0.0f;
    int room = 0;  // intact tiles around it: where it can go next
    for (BeeLevelCold* n : intact)
      if (n != t && Flat(n->GetTransform().Position(), p) < kHiveStep) ++room;
    float crowd = 0;
    for (const Vec3& o : others)
      if (std::abs(o.y - p.y) < 2.0f && Flat(o, p) < 3.0f) crowd += 4.0f;
    const float score = far - 1.5f * static_cast<float>(room) + crowd + 0.25f * Flat(p, middle);
    if (score < bestScore) {
      bestScore = score;
      best = t;
    }
  }
  return best;
}

const std::vector<BeeLevelCold*>& ModeAutopilot::HiveTiles() {
  // The hive is built once at the level's load; tiles only go. Gathered once, gone ones dropped as they go.
  if (hiveTiles_.empty())
    for (BeeLevelCold* t : GetScene().Root().GetComponentsInChildren<BeeLevelCold>()) hiveTiles_.emplace_back(t);
  liveTiles_.clear();
  for (auto& h : hiveTiles_)
    if (BeeLevelCold* t = h.Get(); t && t->GetNode()->ActiveInHierarchy()) liveTiles_.push_back(t);
  return liveTiles_;
}

BeeLevelCold* ModeAutopilot::TileUnder(const Vec3& at) const {
  BeeLevelCold* under = nullptr;
  float nearest = 1.6f;
  for (BeeLevelCold* t : const_cast<ModeAutopilot*>(this)->HiveTiles()) {
    const Vec3 p = t->GetTransform().Position();
    if (p.y > at.y + 0.4f || p.y < at.y - 1.0f) continue;
    const float d = Flat(at, p);
    if (d < nearest) {
      nearest = d;
      under = t;
    }
  }
  return under;
}

Vec2 ModeAutopilot::SteerHive(GameRoleContorll& runner) {
  const Vec3 at = runner.GetTransform().Position();
  const float dt = engine::Time::DeltaTime();
  BeeLevelCold* target = hiveTarget_.Get();
  if (target && !target->Touched() && Flat(at, target->GetTransform().Position()) > 0.5f) {
    // Other runners' bodies stop the way (the runner's own probes see them): another tile, another way.
    progressClock_ += dt;
    if (progressClock_ >= 0.25f) {
      const float now = Flat(at, target->GetTransform().Position());
      const bool stuck = progressFrom_ - now < 0.6f;
      progressClock_ = 0.0f;
      progressFrom_ = now;
      if (stuck) {
        blocked_ = hiveTarget_;
        hiveTarget_ = ChooseHiveTile(runner);
        target = hiveTarget_.Get();
        if (target) progressFrom_ = Flat(at, target->GetTransform().Position());
        if (!target) return Vec2(0.0f);
      }
    }
    return Walk(at, target->GetTransform().Position(), 0.3f);
  }
  // On a tile: stay while it holds (each step crumbles one more tile), then step on to the best neighbour.
  const BeeLevelCold* under = TileUnder(at);
  if (under && (!under->Touched() || under->Elapsed() < kHiveDwell)) {
    hiveTarget_.Reset();
    return Vec2(0.0f);
  }
  hiveTarget_ = ChooseHiveTile(runner);
  target = hiveTarget_.Get();
  if (!target) return Vec2(0.0f);
  progressClock_ = 0.0f;
  progressFrom_ = Flat(at, target->GetTransform().Position());
  return Walk(at, target->GetTransform().Position(), 0.3f);
}
