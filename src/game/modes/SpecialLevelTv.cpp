/*
 * Keeps the answer picture loaded but hidden until the result message. The new-round and
 * screen-show messages share one handler, which hides the renderer and takes the picture path from
 * GameModel's current target. The target must be set before either message is sent, since the
 * result handler only switches the renderer on.
 */
#include "game/modes/SpecialLevelTv.h"

#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/MSG.h"
#include "game/match/GameModel.h"
#include "game/modes/SpecialLevelChild.h"

void SpecialLevelTv::Awake() {
  _spriteRenderer = GetNode()->GetComponent<engine::MeshRenderer>();
  if (!_spriteRenderer)
    engine::Log::Error("memory screen {}: no picture renderer on its node", GetNode()->Path());
  if (engine::MeshRenderer* r = _spriteRenderer.Get()) r->SetEnabled(false);
  RegisterMsg(MSG::OnSpecialLevelNewRound, &SpecialLevelTv::OnNewRound);
  RegisterMsg(MSG::OnSpecialLevelTvShow, &SpecialLevelTv::OnNewRound);
  RegisterMsg(MSG::OnSpecialLevelShowResult, &SpecialLevelTv::OnShowResult);
}

bool SpecialLevelTv::Showing() const {
  return _spriteRenderer && _spriteRenderer->Enabled();
}

void SpecialLevelTv::OnNewRound(const MsgArgs&) {
  engine::MeshRenderer* r = _spriteRenderer.Get();
  // The messages are registered even when Awake found no renderer, so the handlers have to check
  // for it.
  if (!r) return;
  r->SetEnabled(false);
  r->GetMaterial().mainTexture = SpecialLevelChild::PicturePath(GameModel::Ins().SpecialCurrentTarget);
}

void SpecialLevelTv::OnShowResult(const MsgArgs&) {
  if (engine::MeshRenderer* r = _spriteRenderer.Get()) r->SetEnabled(true);
}
