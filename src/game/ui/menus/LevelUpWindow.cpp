#include "game/ui/menus/LevelUpWindow.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/core/MSG.h"
#include "game/core/Utils.h"
#include "game/profile/GameLanguageModel.h"
#include "game/profile/GameLocalSave.h"
#include "game/profile/GameMineModel.h"
#include "game/ui/menus/GameMainUi.h"
#include "game/ui/menus/GameTextChange.h"

namespace {

template <class T>
T* Bind(engine::Node* window, const char* path) {
  engine::Node* n = window->Find(path);
  T* c = n ? n->GetComponent<T>() : nullptr;
  if (!c) engine::Log::Error("LevelUpWindow: \"{}\" is missing or lacks its component", path);
  return c;
}

void SetText(const engine::Handle<engine::Text>& label, std::string text) {
  if (engine::Text* t = label.Get()) t->SetText(std::move(text));
}

// A label that follows the language (GameTextChange) gets the key and renders it at once in the stored
// language, so it re-renders from the key on a switch; a plain label gets the localised text.
void ShowKey(const engine::Handle<engine::Text>& label, const std::string& key) {
  engine::Text* t = label.Get();
  if (!t) return;
  if (auto* follow = t->GetNode()->GetComponent<GameTextChange>()) {
    t->SetText(key);
    follow->SetLanguage(GameLocalSave::GetLanguage(GameLocalSave::Key::GameLanguage));
  } else {
    t->SetText(GameLanguageModel::Ins().GetRealLanguage(key));
  }
}

constexpr int kFirstFeatureLevel = 2;
constexpr int kLastFeatureLevel = 5;

}  // namespace

void LevelUpWindow::Awake() {
  engine::Node* self = GetNode();
  CloseButton = Bind<UiButton>(self, "Mask/Button");
  NowLevel = Bind<engine::Text>(self, "Mask/Tipe/NowLevel");
  NextLevel = Bind<engine::Text>(self, "Mask/Tipe/NextLevel");
  Gold = Bind<engine::Text>(self, "Mask/Reward/Gold/Image/Text");
  Gem = Bind<engine::Text>(self, "Mask/Reward/Gem/Text");
  Stength = Bind<engine::Text>(self, "Mask/Reward/Stength/Text");
  Hand = self->Find("Mask/newBtn/hand");
  if (!Hand) engine::Log::Error("LevelUpWindow: \"Mask/newBtn/hand\" is missing");
  _newLevel = Bind<UiButton>(self, "Mask/newBtn");
  _newLevelText = Bind<engine::Text>(self, "Mask/newBtn/desc");
  if (UiButton* close = CloseButton.Get()) close->onClick.AddListener([this] { CloseView(); });
  if (UiButton* feature = _newLevel.Get()) feature->GetNode()->SetActive(false);
  if (engine::Node* hand = Hand.Get())
    _handTween = engine::Tweens::LocalMoveY(hand, -32.0f, 1.0f).SetLoops(-1, engine::LoopType::Yoyo);
}

void LevelUpWindow::Start() {
  if (!_filled) SetInfo(GameMineModel::Ins().CurrentLv - 1);
}

void LevelUpWindow::OnDestroy() {
  ViewBase::OnDestroy();
  _handTween.Kill();
}

const std::string& LevelUpWindow::OpenName(int level) const {
  static const std::string none;
  return level >= 0 && level < static_cast<int>(_openName.size()) ? _openName[static_cast<size_t>(level)] : none;
}

void LevelUpWindow::SetInfo(int now) {
  _filled = true;
  const GameMineModel& mine = GameMineModel::Ins();
  SetText(NowLevel, "Lv." + std::to_string(now));
  SetText(NextLevel, "Lv." + std::to_string(now < mine.LevelMax ? now + 1 : mine.LevelMax));
  SetText(Gold, std::to_string(mine.GetInt() * 10));
  SetText(Gem, std::to_string(mine.GetInt()));
  SetNewBtn(now + 1);
}

void LevelUpWindow::SetNewBtn(int level) {
  if (level < kFirstFeatureLevel || level > kLastFeatureLevel) return;
  UiButton* button = _newLevel.Get();
  if (!button) return;
  ShowKey(_newLevelText, OpenName(level));
  button->GetNode()->SetActive(true);
  if (auto* image = button->GetNode()->GetComponent<engine::Image>())
    image->sprite = FeatureSpritePrefix + std::to_string(level);
  button->onClick.RemoveAllListeners();
  button->onClick.AddListener(OnClickToLevel(level));
}

std::function<void()> LevelUpWindow::OnClickToLevel(int level) {
  return [this, level] {
    if (auto* menu = Utils::LoadView<GameMainUi>(GameMainUi::Path, GetNode()->Parent()))
      menu->ToGameLock(level);
    else
      engine::Log::Error("LevelUpWindow: \"{}\" has no GameMainUi", GameMainUi::Path);
    CloseView();
    ExecuteMsg(MSG::OnGameLockOpen);
  };
}
