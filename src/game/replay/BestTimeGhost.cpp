#include "game/replay/BestTimeGhost.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/animation/Animator.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RunnerModel.h"

namespace {
// Pale blue, a little glow: read as "not a rival" at a glance, whatever the look underneath.
const engine::Color kTint{0.62f, 0.86f, 1.0f, BestTimeGhost::Opacity};
}  // namespace

BestTimeGhost* BestTimeGhost::Spawn(engine::Scene& scene, BestTimeRun run) {
  engine::Node* root = scene.CreateNode("BestTimeGhost");
  engine::Node* model = scene.CreateNode("model", root);
  // The runner of the run's family (its shape and accessory); the skin gives way to the ghost's glow, so it
  // reads as the player's past run and not as one more rival, whatever the floor beneath.
  engine::RunnerModel::Build(*model, run.roleId);
  std::set<engine::Material*> done;  // renderers share materials (the skin): each is tinted once
  for (auto* r : model->GetComponentsInChildren<engine::MeshRenderer>(true)) {
    engine::Material& m = r->GetMaterial();
    r->castShadow = false;
    if (!done.insert(&m).second) continue;
    const bool skin = !m.mainTexture.empty();
    m.mainTexture.clear();
    const engine::Color base = skin ? engine::Color(1) : m.color;
    m.color = engine::Color(base.r * kTint.r, base.g * kTint.g, base.b * kTint.b, kTint.a);
    m.transparent = true;
    m.emission = std::max(m.emission, skin ? 0.5f : 0.2f);
  }
  if (auto* shadow = model->GetComponent<engine::BlobShadow>()) shadow->SetEnabled(false);
  auto* ghost = root->AddComponent<BestTimeGhost>();
  ghost->run_ = std::move(run);
  ghost->animator_ = model->GetComponent<engine::Animator>();
  ghost->ShowAt(0);
  return ghost;
}

void BestTimeGhost::Go() {
  running_ = true;
  seconds_ = 0;
  ShowAt(0);
}

void BestTimeGhost::Update() {
  if (!running_) return;
  seconds_ += engine::Time::DeltaTime();
  ShowAt(seconds_);
  if (seconds_ > run_.Duration() + LingerSeconds) GetNode()->SetActive(false);
}

void BestTimeGhost::ShowAt(float seconds) {
  const BestTimeSample s = run_.At(seconds);
  GetTransform().SetPositionAndRotation(s.position, engine::EulerToQuat(engine::Vec3(0, s.yawDegrees, 0)));
  engine::Animator* animator = animator_.Get();
  if (!animator) return;
  // The run speed the legs show: ground distance over the last sample interval.
  const float step = static_cast<float>(run_.intervalMs) / 1000.0f;
  const engine::Vec3 before = run_.At(seconds - step).position;
  const engine::Vec3 d = s.position - before;
  animator->SetFloat("Speed", running_ && seconds > 0 ? std::sqrt(d.x * d.x + d.z * d.z) / step : 0.0f);
  const auto& states = animator->Controller().States();
  if (s.state != shownState_ && s.state >= 0 && static_cast<size_t>(s.state) < states.size()) {
    animator->Play(states[static_cast<size_t>(s.state)].name);
    shownState_ = s.state;
  }
}
