/*
 * Draws a random look and puts it on the figure. RandomSkin picks role, skin and colour and passes
 * them to ShowRole, which switches the models, hands over the animator, sets the texture and ends
 * with the AfterShow hook. Awake has to run first, as it finds the GameRoleAnimation that receives
 * the animator.
 */
#include "game/ui/shop/MenuRunnerBase.h"

#include "engine/animation/Animator.h"
#include "engine/core/Clock.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/render/MeshRenderer.h"
#include "game/profile/GameMineModel.h"
#include "game/runner/GameRoleAnimation.h"
#include "game/runner/GameRoleShowCamera.h"

void MenuRunnerBase::VisitFields(engine::FieldVisitor& v) {
  MonoBase::VisitFields(v);
  v.Visit("RoleId", RoleId);
  v.Visit("SkinId", SkinId);
  v.Visit("ColorId", ColorId);
  v.Visit("ShowDebug", ShowDebug);
}

void MenuRunnerBase::Awake() {
  GameAnimation = GetNode()->GetComponent<GameRoleAnimation>();
}

GameRoleAnimation* MenuRunnerBase::Animation() const {
  return GameAnimation.Get();
}

namespace {

// The menu's looks come from a stream of their own: they are only for show, and drawing them from the
// game's stream would change every seeded round that follows a visit to the menu. Seeded from the
// (injectable) clock, so a run with a manual clock repeats exactly.
engine::Rng& LookStream() {
  // Seeded once, at the first draw; all runners then share this one stream.
  static engine::Rng rng(static_cast<uint64_t>(engine::Clock::NowUnixMillis()));
  return rng;
}

}  // namespace

void MenuRunnerBase::RandomSkin() {
  const bool launch =
      GameMineModel::InLaunchWindow(engine::Clock::Now(), GameMineModel::Ins().IPhonePlatform);
  const int lowest = launch ? 2 : 1;
  // The upper bound is not drawn: Range(1, 4) gives 1 to 3, so the role is 1000, 2000 or 3000, and
  // 1000 drops out when lowest is 2.
  RoleId = LookStream().Range(lowest, 4) * 1000;
  SkinId = "001";
  ColorId = "00" + std::to_string(LookStream().Range(1, 4));
  if (RoleId == 1000) {
    const int b = LookStream().Range(0, 3);
    // b of 0 keeps role 1000 and draws one of its skins "001" to "005"; 1 and 2 give roles 1001
    // and 1002 with skin "001" and the colour drawn above.
    RoleId = 1000 + b;
    if (b == 0) {
      SkinId = "00" + std::to_string(LookStream().Range(1, 6));
      // The texture is looked up by skin and colour together, so a skin without colours must not
      // carry the one drawn earlier.
      if (SkinId != "001") ColorId.clear();
    }
  }
  ShowRole(RoleId, SkinId, ColorId);
}

void MenuRunnerBase::ShowRole(int id, const std::string& skin, const std::string& color) {
  RoleId = id;
  SkinId = skin;
  ColorId = color;
  GameRoleAnimation* anim = GameAnimation.Get();
  if (ResetsSpeed() && anim) anim->SetSpeed(1);
  const std::string wanted = std::to_string(id);
  const std::string kept = KeptChild();
  engine::Node* node = GetNode();
  // Each child except the kept one is switched on or off by comparing its name with the id, so a
  // model has to be named exactly like its role, "1001" for 1001.
  for (size_t i = 0; i < node->ChildCount(); ++i) {
    engine::Node* child = node->Child(i);
    if (!kept.empty() && child->Name() == kept) continue;
    const bool shown = child->Name() == wanted;
    child->SetActive(shown);
    if (!shown) continue;
    roleMode = child;
    if (anim) anim->RoleAnimator = child->GetComponent<engine::Animator>();
    // The model's own "mat" is tried first; the deep search serves models that hold it further
    // down.
    engine::Node* mat = child->Find("mat");
    if (!mat) mat = child->FindDeep("mat");
    if (auto* r = mat ? mat->GetComponent<engine::MeshRenderer>() : nullptr)
      r->GetMaterial().mainTexture = GameRoleShowCamera::TexturePath(id, skin, color);
  }
  _currentRole = id;
  if (ShowDebug) {
    engine::Log::Error("{}", id);
    engine::Log::Error("ok");
  }
  AfterShow();
}
