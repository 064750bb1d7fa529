#include "game/ui/menus/GameTextChange.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "game/core/MSG.h"
#include "game/profile/GameLanguageModel.h"
#include "game/profile/GameLocalSave.h"

void GameTextChange::Awake() {
  _text = GetNode()->GetComponent<engine::Text>();
  if (!_text) engine::Log::Error("GameTextChange on '{}': the node has no Text", GetNode()->Name());
  RegisterMsg(MSG::OnChangeLanguage, &GameTextChange::OnChangeLanguage);
}

void GameTextChange::OnEnable() {
  _init = true;
}

void GameTextChange::Start() {
  SetLanguage(GameLocalSave::GetLanguage(GameLocalSave::Key::GameLanguage));
}

void GameTextChange::OnChangeLanguage(const MsgArgs&) {
  SetLanguage(GameLocalSave::GetLanguage(GameLocalSave::Key::GameLanguage));
}

const std::string& GameTextChange::Source() {
  engine::Text* t = _text.Get();
  const std::string& current = t->GetText();
  if (!captured_) {
    // Captured on the first render, not only in Start: a language change can arrive before this label's
    // first frame, and the template key must not be lost to an already translated text. A copy of a
    // rendered label (written out and instantiated again) brings the key along in its fields.
    if (_originStr.empty()) _originStr = current;
    specialSource_ = current;
    rendered_ = current;
    captured_ = true;
  } else if (current != rendered_) {
    specialSource_ = current;
  }
  if (Special || _originStr.empty()) return specialSource_;
  return _originStr;
}

void GameTextChange::SetLanguage(int val) {
  engine::Text* t = _text.Get();
  if (!t) return;
  const std::string source = Source();
  if (val == GameLanguageModel::SimplifiedChinese || source.empty()) {
    t->SetText(source);
  } else {
    // The model reads the stored language; render the requested one explicitly.
    t->SetText(val == GameLanguageModel::TraditionalChinese ? GameLanguageModel::Ins().GetExChinese(source)
                                                            : GameLanguageModel::Ins().GetEnglish(source));
  }
  rendered_ = t->GetText();
}

void GameTextChange::VisitFields(engine::FieldVisitor& v) {
  ViewBase::VisitFields(v);
  v.Visit("Special", Special);
  v.Visit("_originStr", _originStr);
}

void GameTextChange::ShowKey(const engine::Handle<engine::Text>& label, const std::string& key) {
  engine::Text* t = label.Get();
  if (!t) return;
  if (auto* follow = t->GetNode()->GetComponent<GameTextChange>()) {
    t->SetText(key);
    follow->SetLanguage(GameLocalSave::GetLanguage(GameLocalSave::Key::GameLanguage));
  } else {
    t->SetText(GameLanguageModel::Ins().GetRealLanguage(key));
  }
}
