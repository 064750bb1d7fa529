#include "game/modes/ModeAutopilot.h"

#include <algorithm>
#include <bit>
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
#include "game/modes/HiveMap.h"
#include "game/modes/SpecialAi.h"
#include "game/modes/SpecialLevelChild.h"
#include "game/modes/SpecialLevelTv.h"
#include "game/runner/GameRoleContorll.h"

using engine::Vec2;
using engine::Vec3;

namespace {

bool IsMemory(int level) {
  return LevelRules::IsModeRound(level, LevelKind::Memory);
}
bool IsHive(int level) {
  return LevelRules::IsModeRound(level, LevelKind::Hive);
}

constexpr float kHiveStep = HiveMap::kStep;
// Seconds it waits on a touched tile. The tile goes 1.3 s after the touch, and the step to the next one takes
// about 0.4 s and must not be stopped by a runner in the way: leaving later loses the runner far more often
// than the tile it saves.
constexpr float kHiveDwell = 0.6f;
constexpr float kHiveJumpGap = 4.5f;  // the widest hole it jumps over (m) to reach more floor on its layer

Vec2 Walk(const Vec3& from, const Vec3& to, float stopWithin) {
  Vec3 d(to.x - from.x, 0, to.z - from.z);
  const float len = glm::length(d);
  if (len < stopWithin) return Vec2(0.0f);
  d /= len;
  return Vec2(-d.x, -d.z);
}

float Flat(const Vec3& a, const Vec3& b) {
  return HiveMap::Flat(a, b);
}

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
    const Vec2 world = IsMemory(level) ? pilot->SteerMemory(runner) : pilot->SteerHive(runner, jump);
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
    for (SpecialLevelChild* t : GetScene().Root().GetComponentsInChildren<SpecialLevelChild>(true))
      tiles_.emplace_back(t);
  for (auto& h : tiles_)
    if (SpecialLevelChild* t = h.Get(); t && t->PictureShown()) seen_[t->Id()] = t->Picture();
}

SpecialLevelChild* ModeAutopilot::ChooseMemoryTile(const Vec3& from, int answer,
                                                   const SpecialLevelChild* avoid) {
  std::vector<Vec3> others;
  for (const auto& ai : GameModel::Ins().AllAiTrans)
    if (const engine::Node* n = ai.Get(); n && n->ActiveInHierarchy())
      others.push_back(n->GetTransform().Position());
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
      if (SpecialLevelChild* other = ChooseMemoryTile(at, m.SpecialCurrentTarget, target))
        memoryTarget_ = other;
    progressClock_ = 0.0f;
    progressFrom_ = Flat(at, memoryTarget_->GetTransform().Position());
  }
  return Walk(at, memoryTarget_->GetTransform().Position(), 0.2f);
}

SpecialLevelChild* ModeAutopilot::ChooseWaitingTile(const Vec3& from) {
  Remember();
  std::vector<Vec3> others;
  for (const auto& ai : GameModel::Ins().AllAiTrans)
    if (const engine::Node* n = ai.Get(); n && n->ActiveInHierarchy())
      others.push_back(n->GetTransform().Position());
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

namespace {

constexpr float kLayerDrop = HiveMap::kLayerDrop;

// The layer a runner stands on, or falls towards.
int RunnerLayer(float y) {
  return std::max(0, static_cast<int>(std::ceil((-y - 0.6f) / kLayerDrop)));
}

}  // namespace

BeeLevelCold* ModeAutopilot::ChooseHiveTile(const GameRoleContorll& runner) {
  const Vec3 at = runner.GetTransform().Position();
  others_.clear();
  for (const auto& ai : GameModel::Ins().AllAiTrans)
    if (const engine::Node* n = ai.Get(); n && n->ActiveInHierarchy())
      others_.push_back(n->GetTransform().Position());
  HiveTiles();
  lookTiles_.clear();
  for (size_t i = 0; i < liveTiles_.size(); ++i) {
    const BeeLevelCold* t = liveTiles_[i];
    if (t->GetNode()->IsDestroying()) continue;
    lookTiles_.push_back({liveIndex_[i], liveAt_[i], !t->Touched(),
                          t->Touched() ? t->LifeAfterTouch() - t->SinceTouch() : 10.0f});
  }
  hive_.Look(lookTiles_, others_);
  const HiveMap& hive = hive_;
  auto tileOf = [this](const HiveMap::Cell& c) { return hiveTiles_[static_cast<size_t>(c.index)].Get(); };
  const int layer = RunnerLayer(at.y);
  // A tile is worth going to only along floor that still stands when the runner gets there, or over one short
  // gap it jumps (a runner's jump carries it several metres).
  const float speed = std::max(runner.Speed, 1.0f);
  struct Way {
    bool ok = false;
    std::optional<Vec3> jumpAt;  // where the floor ends before the gap
  };
  // The floor that can carry it on the way: its layer's tiles within reach.
  std::vector<const HiveMap::Cell*>& near = near_;
  near.clear();
  for (const HiveMap::Cell& c : hive.Cells())
    if (c.layer == layer && Flat(c.at, at) < 17.0f) near.push_back(&c);
  auto wayTo = [&](const Vec3& to) {
    Way way;
    const float length = Flat(at, to);
    float gapFrom = -1.0f, gapTo = -1.0f, lastFloor = 0.0f;
    for (float s = 0.8f; s < length; s += 0.8f) {
      const Vec3 q = at + (to - at) * (s / length);
      bool carried = false;
      for (const HiveMap::Cell* c : near)
        if (Flat(c->at, q) < 1.45f && c->life > s / speed + 0.15f) {
          carried = true;
          break;
        }
      if (carried) {
        if (gapFrom >= 0 && gapTo < 0) gapTo = s;
        if (gapFrom < 0) lastFloor = s;
        continue;
      }
      if (gapTo >= 0) return way;  // a second gap
      if (gapFrom < 0) gapFrom = s;
    }
    if (gapFrom < 0) {
      way.ok = true;
      return way;
    }
    if (gapTo < 0) gapTo = length;
    if (gapTo - lastFloor > kHiveJumpGap) return way;
    way.ok = true;
    way.jumpAt = at + (to - at) * (std::max(lastFloor - 0.4f, 0.0f) / length);
    return way;
  };
  // In the air over its layer (dropping onto it, or lifted by a jump or a runner underfoot): it steers for
  // the best intact tile it can still reach before it lands, whatever lies between.
  const float height = at.y + kLayerDrop * static_cast<float>(layer);
  if (height > 0.8f && !TileUnder(at)) {
    // Half of what it could cover at full speed: a runner steers less in the air than on its feet.
    const float reach = 0.5f * speed * std::sqrt(2.0f * height / 9.81f) + 1.0f;
    const HiveMap::Cell* landing = nullptr;
    float landingScore = std::numeric_limits<float>::max();
    for (const HiveMap::Cell& c : hive.Cells()) {
      if (!c.intact || c.layer != layer) continue;
      const float d = Flat(at, c.at);
      if (d > reach) continue;
      const float score = 0.2f * d - hive.Worth(c);
      if (score < landingScore) {
        landingScore = score;
        landing = &c;
      }
    }
    jumpAt_.reset();
    dropTo_.reset();
    if (landing) return tileOf(*landing);
  }
  const HiveMap::Cell* best = nullptr;
  std::optional<Vec3> bestJump;
  float bestScore = std::numeric_limits<float>::max();
  for (const HiveMap::Cell& c : hive.Cells()) {
    if (!c.intact || c.layer != layer || tileOf(c) == blocked_.Get()) continue;
    const float d = Flat(at, c.at);
    // A neighbour first. Farther tiles, and tiles beyond a gap, only when no neighbour is worth as much.
    if (d > 15.0f) continue;
    const Way way = wayTo(c.at);
    if (!way.ok) continue;
    const float far = (d > kHiveStep ? 10.0f + d : 0.0f) + (way.jumpAt ? 6.0f : 0.0f);
    const float score = far - hive.Worth(c);
    if (score < bestScore) {
      bestScore = score;
      best = &c;
      bestJump = way.jumpAt;
    }
  }
  jumpAt_ = bestJump;
  // Its own layer nearly gone (a last patch of a tile or two): it drops deliberately, over the best place of
  // a layer below, rather than wait for the floor to go wherever it happens to stand.
  dropTo_.reset();
  if (!best || best->patch <= 2) {
    const HiveMap::Cell* landing = nullptr;
    float landingScore = std::numeric_limits<float>::max();
    for (const HiveMap::Cell& c : hive.Cells()) {
      if (!c.intact || c.layer <= layer) continue;
      const float d = Flat(at, c.at);
      if (d > 12.0f) continue;
      // The next layer first: a longer fall crosses a layer that may still catch it anywhere.
      const float score = 0.35f * d + 3.0f * static_cast<float>(c.layer - layer - 1) - hive.Worth(c);
      if (score < landingScore) {
        landingScore = score;
        landing = &c;
      }
    }
    if (landing && (!best || landingScore < bestScore - 2.0f)) {
      dropTo_ = landing->at;
      return nullptr;
    }
  }
  return best ? tileOf(*best) : nullptr;
}

const std::vector<BeeLevelCold*>& ModeAutopilot::HiveTiles() {
  // The hive is built once at the level's load; tiles only go. Gathered once, gone ones dropped as they go.
  if (hiveTiles_.empty()) {
    std::vector<Vec3> places;
    for (BeeLevelCold* t : GetScene().Root().GetComponentsInChildren<BeeLevelCold>()) {
      hiveTiles_.emplace_back(t);
      places.push_back(t->GetTransform().Position());
    }
    hive_.Build(places);
  }
  // Tiles go only between decisions (their fades end in the tween phase): one gathering serves a whole
  // SteerHive.
  if (tilesFresh_) return liveTiles_;
  tilesFresh_ = true;
  liveTiles_.clear();
  liveIndex_.clear();
  liveAt_.clear();
  for (size_t i = 0; i < hiveTiles_.size(); ++i)
    if (BeeLevelCold* t = hiveTiles_[i].Get(); t && t->GetNode()->ActiveInHierarchy()) {
      liveTiles_.push_back(t);
      liveIndex_.push_back(static_cast<int>(i));
      liveAt_.push_back(t->GetTransform().Position());
    }
  return liveTiles_;
}

BeeLevelCold* ModeAutopilot::TileUnder(const Vec3& at) const {
  BeeLevelCold* under = nullptr;
  float nearest = 1.6f;
  const std::vector<BeeLevelCold*>& tiles = const_cast<ModeAutopilot*>(this)->HiveTiles();
  for (size_t i = 0; i < tiles.size(); ++i) {
    const Vec3& p = liveAt_[i];
    if (p.y > at.y + 0.4f || p.y < at.y - 1.0f) continue;
    const float d = Flat(at, p);
    if (d < nearest) {
      nearest = d;
      under = tiles[i];
    }
  }
  return under;
}

Vec2 ModeAutopilot::SteerHive(GameRoleContorll& runner, bool& jump) {
  tilesFresh_ = false;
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
    if (jumpAt_ && Flat(at, *jumpAt_) < 0.6f) {
      jump = true;
      jumpAt_.reset();
    }
    return Walk(at, target->GetTransform().Position(), 0.3f);
  }
  // On a tile: stay while it holds (each step crumbles one more tile), then step on to the best neighbour.
  const BeeLevelCold* under = TileUnder(at);
  if (under && (!under->Touched() || under->Elapsed() < kHiveDwell)) {
    hiveTarget_.Reset();
    return Vec2(0.0f);
  }
  // Nothing worth going to a moment ago: the hive changes by whole tiles, so it looks again a little later.
  hiveRethink_ -= dt;
  if (hiveRethink_ > 0.0f) return dropTo_ ? Walk(at, *dropTo_, 0.2f) : Vec2(0.0f);
  hiveTarget_ = ChooseHiveTile(runner);
  target = hiveTarget_.Get();
  if (!target) {
    hiveRethink_ = 0.1f;
    return dropTo_ ? Walk(at, *dropTo_, 0.2f) : Vec2(0.0f);
  }
  progressClock_ = 0.0f;
  progressFrom_ = Flat(at, target->GetTransform().Position());
  return Walk(at, target->GetTransform().Position(), 0.3f);
}
