/*
 * Runs one tile through a sub-round in step with the round messages. Awake appends the picture
 * renderer to GameModel's shared list, and the index it gets there is the id that IsCorrect looks
 * for among the drawn correct tiles. The round, the answer and the correct ids must therefore be
 * in GameModel before the new-round message is sent.
 */
#include "game/modes/SpecialLevelChild.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/MSG.h"
#include "game/match/GameModel.h"

std::string SpecialLevelChild::PicturePath(int p) {
  return "Texture/SpecialTex/GuessLevel/" + std::to_string(p);
}

int SpecialLevelChild::DrawDistractor(int d, int t) {
  // Either way d pictures remain besides the answer: d = 2, t = 1 draws from 0 to 2 and leaves 0
  // or 2, while d = 2, t = 2 draws 0 or 1.
  const int range = t < d ? d + 1 : d;
  if (range < 2 && t == 0) return 0;  // nothing but the answer to draw from: a broken table, not a hang
  int p = t;
  while (p == t) p = engine::Random::Range(0, range);
  return p;
}

void SpecialLevelChild::Awake() {
  engine::Node* val = GetNode()->Find("val");
  engine::MeshRenderer* r = val ? val->GetComponent<engine::MeshRenderer>() : nullptr;
  if (!r) {
    engine::Log::Error("memory tile {}: no picture renderer on the child \"val\"", GetNode()->Path());
    // Leaving here keeps the id at -1 and registers no messages, so the tile takes no part in the
    // rounds.
    return;
  }
  _spriteRenderer = r;
  r->SetEnabled(false);
  GameModel& m = GameModel::Ins();
  m.SpecialList.emplace_back(r);
  _id = static_cast<int>(m.SpecialList.size()) - 1;
  RegisterMsg(MSG::OnSpecialLevelNewRound, &SpecialLevelChild::OnSpecialLevelNewRound);
  RegisterMsg(MSG::OnSpecialLevelChildShow, &SpecialLevelChild::OnSpecialLevelChildShow);
  RegisterMsg(MSG::OnSpecialLevelShowResult, &SpecialLevelChild::OnSpecialLevelShowResult);
}

bool SpecialLevelChild::IsCorrect() const {
  const auto& sure = GameModel::Ins().SpecialCurrentSomeSure;
  return std::find(sure.begin(), sure.end(), _id) != sure.end();
}

bool SpecialLevelChild::PictureShown() const {
  return _spriteRenderer && _spriteRenderer->Enabled();
}

void SpecialLevelChild::ShowPicture(bool on) {
  if (engine::MeshRenderer* r = _spriteRenderer.Get()) r->SetEnabled(on);
}

void SpecialLevelChild::OnSpecialLevelNewRound(const MsgArgs&) {
  // Wrong tiles were switched off at the end of the previous sub-round.
  GetNode()->SetActive(true);
  ShowPicture(false);
  const GameModel& m = GameModel::Ins();
  const int t = m.SpecialCurrentTarget;
  if (IsCorrect()) {
    _picture = t;
  } else {
    const int d = m.SpecialRoundDifficulty[static_cast<size_t>(std::clamp(m.SpecialCurrentRound, 0, 9))];
    _picture = DrawDistractor(d, t);
  }
  if (engine::MeshRenderer* r = _spriteRenderer.Get()) r->GetMaterial().mainTexture = PicturePath(_picture);
}

void SpecialLevelChild::OnSpecialLevelChildShow(const MsgArgs&) {
  // Each message redraws with a chance of one in three, so repeated messages make the tile flash.
  ShowPicture(engine::Random::Range(0, 3) == 0);
}

void SpecialLevelChild::OnSpecialLevelShowResult(const MsgArgs&) {
  ShowPicture(false);
  StartSequence(KeepIfCorrect());
}

engine::Sequence SpecialLevelChild::KeepIfCorrect() {
  co_await engine::WaitSeconds(VanishDelay);
  // Correctness is read after the wait, so the correct ids must not be redrawn before the delay
  // has passed.
  GetNode()->SetActive(IsCorrect());
  ShowPicture(true);
}
