/*
 * Shows one role model among the node's children, dressed in a given skin and colour. The look
 * comes either from a direct ShowRole call or from OnLoadPopWindow, which looks up the stage for
 * ConfigId.
 */
#include "game/ui/daily/PopShwContor.h"

#include "engine/animation/Animator.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Node.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/MSG.h"
#include "game/profile/AppearanceId.h"
#include "game/profile/WatchAdActivity.h"
#include "game/profile/WatchAdActivityConfig.h"
#include "game/runner/GameRoleAnimation.h"
#include "game/runner/GameRoleShowCamera.h"

void PopShwContor::Start() {
  if (!GameAnimation) GameAnimation = GetComponent<GameRoleAnimation>();
  RegisterMsg(MSG::OnLoadPopWindow, &PopShwContor::OnLoadPopWindow);
}

void PopShwContor::OnLoadPopWindow(const MsgArgs&) {
  const WatchAdActivityConfig* stage = WatchAdActivity::Find(ConfigId);
  // An unknown stage leaves the current preview as it is.
  if (!stage) return;
  const AppearanceId look = AppearanceId::Parse(std::to_string(stage->RoleId));
  ShowRole(look.RoleId, look.SkinId, look.ColorId);
}

void PopShwContor::ShowRole(int id, const std::string& skin, const std::string& color) {
  _roleId = id;
  _skinId = skin;
  _colorId = color;
  GameRoleAnimation* anim = GameAnimation.Get();
  if (anim) anim->PlayStart();
  const std::string wanted = std::to_string(id);
  engine::Node* node = GetNode();
  for (size_t i = 0; i < node->ChildCount(); ++i) {
    engine::Node* child = node->Child(i);
    // Names are compared as text, so id 3 matches "3" but not "03". If no child matches, all are
    // hidden.
    const bool shown = child->Name() == wanted;
    child->SetActive(shown);
    if (!shown) continue;
    // The animation follows the visible model, so its animator is replaced on each switch.
    if (anim) anim->RoleAnimator = child->GetComponent<engine::Animator>();
    engine::Node* mat = child->Find("mat");
    // The search widens only when Find gives nothing; with no "mat" at all the model keeps its
    // texture.
    if (!mat) mat = child->FindDeep("mat");
    if (auto* r = mat ? mat->GetComponent<engine::MeshRenderer>() : nullptr)
      r->GetMaterial().mainTexture = GameRoleShowCamera::TexturePath(id, skin, color);
  }
}

void PopShwContor::VisitFields(engine::FieldVisitor& v) {
  MonoBase::VisitFields(v);
  v.Visit("ConfigId", ConfigId);
}
