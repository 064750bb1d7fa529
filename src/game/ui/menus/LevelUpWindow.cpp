/*
 * Shows a level-up and, for some levels, a shortcut to the feature just opened. Awake binds the
 * parts and hides the shortcut, so it has to run before SetInfo, which writes through those
 * handles. SetInfo fills the texts and passes the new level to SetNewBtn, which prepares the
 * button. The amounts are only displayed here; nothing is paid out.
 */
#include "game/ui/menus/LevelUpWindow.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/core/MSG.h"
#include "game/core/Utils.h"
#include "game/core/WindowParts.h"
#include "game/profile/GameLanguageModel.h"
#include "game/profile/GameLocalSave.h"
#include "game/profile/GameMineModel.h"
#include "game/ui/menus/GameMainUi.h"
#include "game/ui/menus/GameTextChange.h"

namespace {

// Both bounds are inclusive. A new feature level also needs a caption in _openName and a sprite
// with the matching number.
constexpr int kFirstFeatureLevel = 2;
constexpr int kLastFeatureLevel = 5;

}  // namespace

void LevelUpWindow::Awake() {
  engine::Node* self = GetNode();
  CloseButton = WindowParts::Get<UiButton>(self, "Mask/Button");
  NowLevel = WindowParts::Get<engine::Text>(self, "Mask/Tipe/NowLevel");
  NextLevel = WindowParts::Get<engine::Text>(self, "Mask/Tipe/NextLevel");
  Gold = WindowParts::Get<engine::Text>(self, "Mask/Reward/Gold/Image/Text");
  Gem = WindowParts::Get<engine::Text>(self, "Mask/Reward/Gem/Text");
  Stength = WindowParts::Get<engine::Text>(self, "Mask/Reward/Stength/Text");
  Hand = self->Find("Mask/newBtn/hand");
  if (!Hand) engine::Log::Error("LevelUpWindow: \"Mask/newBtn/hand\" is missing");
  _newLevel = WindowParts::Get<UiButton>(self, "Mask/newBtn");
  _newLevelText = WindowParts::Get<engine::Text>(self, "Mask/newBtn/desc");
  if (UiButton* close = CloseButton.Get()) close->onClick.AddListener([this] { CloseView(); });
  if (UiButton* feature = _newLevel.Get()) feature->GetNode()->SetActive(false);
  // Moves the hand to y -32 and back, one second each way, without end; only the Kill in OnDestroy
  // stops it.
  if (engine::Node* hand = Hand.Get())
    _handTween = engine::Tweens::LocalMoveY(hand, -32.0f, 1.0f).SetLoops(-1, engine::LoopType::Yoyo);
}

void LevelUpWindow::Start() {
  // _filled keeps values already set by the opener. Without them, a CurrentLv of 3 calls
  // SetInfo(2), which shows "Lv.2" and "Lv.3" and offers the level 3 feature.
  if (!_filled) SetInfo(GameMineModel::Ins().CurrentLv - 1);
}

void LevelUpWindow::OnDestroy() {
  ViewBase::OnDestroy();
  _handTween.Kill();
}

const std::string& LevelUpWindow::OpenName(int level) const {
  // Static, so the returned reference stays valid for a level outside 0 to 5 as well.
  static const std::string none;
  return level >= 0 && level < static_cast<int>(_openName.size()) ? _openName[static_cast<size_t>(level)]
                                                                  : none;
}

void LevelUpWindow::SetInfo(int now) {
  _filled = true;
  const GameMineModel& mine = GameMineModel::Ins();
  WindowParts::SetText(NowLevel, "Lv." + std::to_string(now));
  // Stops at LevelMax: with `now` already there, both labels show the same level.
  WindowParts::SetText(NextLevel, "Lv." + std::to_string(now < mine.LevelMax ? now + 1 : mine.LevelMax));
  // Coins are ten times the gems: a GetInt() of 5 shows 50 coins and 5 gems.
  WindowParts::SetText(Gold, std::to_string(mine.GetInt() * 10));
  WindowParts::SetText(Gem, std::to_string(mine.GetInt()));
  SetNewBtn(now + 1);
}

void LevelUpWindow::SetNewBtn(int level) {
  // Any other level returns early and leaves the button as it was, hidden if no earlier call has
  // shown it.
  if (level < kFirstFeatureLevel || level > kLastFeatureLevel) return;
  UiButton* button = _newLevel.Get();
  if (!button) return;
  GameTextChange::ShowKey(_newLevelText, OpenName(level));
  button->GetNode()->SetActive(true);
  if (auto* image = button->GetNode()->GetComponent<engine::Image>())
    image->sprite = FeatureSpritePrefix + std::to_string(level);
  // A repeated call replaces the action instead of adding to it, so one click never opens two
  // menus.
  button->onClick.RemoveAllListeners();
  button->onClick.AddListener(OnClickToLevel(level));
}

std::function<void()> LevelUpWindow::OnClickToLevel(int level) {
  return [this, level] {
    // The new menu is loaded under this window's parent, so it does not go away with this window.
    // If loading fails, that is logged, and the window still closes and posts its message.
    if (auto* menu = Utils::LoadView<GameMainUi>(GameMainUi::Path, GetNode()->Parent()))
      menu->ToGameLock(level);
    else
      engine::Log::Error("LevelUpWindow: \"{}\" has no GameMainUi", GameMainUi::Path);
    CloseView();
    ExecuteMsg(MSG::OnGameLockOpen);
  };
}
