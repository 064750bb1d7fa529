/*
 * Runs a try-out offer from choice to payout. OpenOffer loads the window and hands over the offer
 * index, which Start uses to read the saved video count and the offer's row and to show the Reward
 * look. A paid video reaches OnReward, which wears the Try look, counts up and grants ownership
 * once the count is full. Reward, close, back and a missing offer all end in Continue, where _done
 * lets the opener's action run a single time. SetCall therefore has to come before Start.
 */
#include "game/ui/shop/TryUseWindow.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tweens.h"
#include "game/core/Utils.h"
#include "game/core/WindowParts.h"
#include "game/profile/GameLocalSave.h"
#include "game/profile/GameMineModel.h"
#include "game/profile/RolePropConfig.h"
#include "game/runner/GameRoleShowCamera.h"
#include "game/services/SdkSendManager.h"
#include "game/ui/common/CommonWindows.h"
#include "game/ui/shop/ShopLook.h"

namespace {

// The parts of an appearance id's text that are present replace the look's parts.
void Apply(const std::string& text, std::string& role, std::string& skin, std::string& color) {
  // Offsets are fixed: four characters of role, three of skin, three of color. With "1002003" the
  // role becomes 1002 and the skin 003, while the color keeps whatever the caller had.
  if (text.size() > 7) color = text.substr(7, 3);
  if (text.size() > 4) skin = text.substr(4, 3);
  // The role is replaced whatever the length, so a text shorter than four characters gives a
  // shorter role and an empty one clears it.
  role = text.substr(0, std::min<size_t>(4, text.size()));
}

// std::stoi throws on text without leading digits and on values too large for int; both end as 0
// here, so a bad id goes on to the role table lookup instead of ending the game.
int ToInt(const std::string& s) {
  try {
    return std::stoi(s);
  } catch (const std::exception&) {
    return 0;
  }
}

// Turns each two-character backslash-n in the table text into one real line break. The search
// resumes one past the match because the replacement is a single character.
std::string Multiline(std::string s) {
  for (size_t at = s.find("\\n"); at != std::string::npos; at = s.find("\\n", at + 1)) s.replace(at, 2, "\n");
  return s;
}

}  // namespace

bool TryUseWindow::OpenOffer(engine::Node* uiRoot, const CallBack& startRound) {
  int index = -1;
  if (!GameMineModel::Ins().SetTryUseActivity(index)) return false;
  TryUseWindow* window = Utils::LoadView<TryUseWindow>(Path, uiRoot);
  if (!window) {
    engine::Log::Error("TryUseWindow: \"{}\" has no TryUseWindow; the round starts without the offer", Path);
    return false;
  }
  // Start builds its save key and finds its offer from _index, so the index has to be in place
  // before Start runs.
  window->SetCall(startRound, index);
  return true;
}

void TryUseWindow::SetCall(std::optional<CallBack> call, int index) {
  _onCall = std::move(call);
  _index = index;
}

void TryUseWindow::Awake() {
  engine::Node* self = GetNode();
  _popWindow = WindowParts::Node(self, "mask/PopUp");
  _skinName = WindowParts::Get<engine::Text>(self, "mask/PopUp/SkinName");
  _progressImg = WindowParts::Get<engine::Image>(self, "mask/PopUp/progress/val");
  _progressText = WindowParts::Get<engine::Text>(self, "mask/PopUp/progressText");
  _closeBtn = WindowParts::Get<UiButton>(self, "mask/PopUp/close");
  _tryBtn = WindowParts::Get<UiButton>(self, "mask/PopUp/try");
  _nameDesc = WindowParts::Get<engine::Text>(self, "mask/PopUp/prop/name");
  _desc = WindowParts::Get<engine::Text>(self, "mask/PopUp/prop/desc1");
  _roleImg = WindowParts::Get<engine::Image>(self, "mask/PopUp/roleShow");
  _lightImg = WindowParts::Get<engine::Image>(self, "mask/PopUp/light");
  // The pop-up begins at scale zero so that Start's tween can grow it to full size in 0.3 s.
  if (engine::Node* pop = _popWindow.Get()) pop->GetTransform().SetLocalScale(engine::Vec3(0));
}

void TryUseWindow::Start() {
  // The light turns in the screen's plane, one turn every 5 s.
  if (engine::Image* light = _lightImg.Get())
    _lightTween = engine::Tweens::RotateBy(light->GetNode(), engine::Vec3(0, 0, -360), 5.0f)
                      .SetEase(engine::Ease::Linear)
                      .SetLoops(-1, engine::LoopType::Incremental);
  if (engine::Node* pop = _popWindow.Get()) _popTween = engine::Tweens::Scale(pop, 1.0f, 0.3f);
  // The listeners hold a handle instead of a bare this, so a click that arrives after the window
  // is gone finds null and does nothing.
  const engine::Handle<TryUseWindow> self(this);
  if (UiButton* b = _closeBtn.Get())
    b->onClick.AddListener([self] {
      if (TryUseWindow* w = self.Get()) w->OnClickClose();
    });
  if (UiButton* b = _tryBtn.Get())
    b->onClick.AddListener([self] {
      if (TryUseWindow* w = self.Get()) w->OnClickTry();
    });

  // The count is saved per offer, with the index appended to the key, so progress on one offer
  // never adds to another.
  const std::string key = std::string(GameLocalSave::Key::TryUseGetRewardCount) + std::to_string(_index);
  _currentCount = GameLocalSave::GetInt(key, 0);
  const auto& offers = GameMineModel::Ins().TryUseRewardConfigs;
  const auto it = offers.find(std::to_string(_index));
  if (it == offers.end()) {
    engine::Log::Error("TryUseWindow: no try-out offer {} (Configs/TryUseRewardConfig); the round goes on",
                       _index);
    // Without an offer there is nothing to show, yet the round must still start. Continue also
    // sets _done, which makes both buttons inert from here on.
    Continue();
    return;
  }
  _config = it->second;
  _lookText = std::to_string(_config.Reward);
  // Apply leaves absent parts untouched, so color and skin are emptied first; a short Reward then
  // shows no leftovers.
  _currentColorId.clear();
  _currentSkinId.clear();
  Apply(_lookText, _currentRoleId, _currentSkinId, _currentColorId);
  const int role = ToInt(_currentRoleId);
  // May be null for an id the role table lacks. The window still opens, with the raw id text in
  // place of the name.
  const SkinData* look = ShopLook::TryFind(role, _currentSkinId, _currentColorId);
  if (!look)
    engine::Log::Error("TryUseWindow: offer {} shows {}, which the role table does not know", _index,
                       _lookText);
  if (GameRoleShowCamera* stage = ShopLook::Preview(GetScene()))
    stage->ShowRole(role, _currentSkinId, _currentColorId);
  // A Count of zero or less would break the division below. With one video of three seen the bar
  // fills to a third, and a count past the goal is held at a full bar.
  const int count = std::max(1, _config.Count);
  if (engine::Image* bar = _progressImg.Get())
    bar->SetFillAmount(std::min(1.0f, static_cast<float>(_currentCount) / static_cast<float>(count)));
  WindowParts::SetText(_skinName, look ? ShopLook::L(look->Name) : _lookText);
  WindowParts::SetText(_progressText, std::to_string(_currentCount) + "/" + std::to_string(_config.Count));
  WindowParts::SetText(_nameDesc, ShopLook::L(_config.DescName));
  WindowParts::SetText(_desc, Multiline(ShopLook::L(_config.Desc)));
  if (engine::Image* img = _roleImg.Get()) img->sprite = std::string(IconAtlas) + "/" + _config.Icon;
}

void TryUseWindow::OnDestroy() {
  ViewBase::OnDestroy();
  // The light tween loops without end, so it has to be stopped along with the window.
  _popTween.Kill();
  _lightTween.Kill();
}

// Back takes the close button's road, so leaving this way still starts the round.
bool TryUseWindow::OnBack() {
  OnClickClose();
  return true;
}

void TryUseWindow::OnClickTry() {
  if (_done) return;
  const engine::Handle<TryUseWindow> self(this);
  // Nothing is granted at the tap; the look and the count change only when the callback reaches
  // OnReward.
  CommonWindows::ShowVideoOrTip(ShopLook::UiRoot(GetNode()->Parent()),
                                CallBack(this, 0,
                                         [self](const MsgArgs& a) {
                                           if (TryUseWindow* w = self.Get()) w->OnReward(a);
                                         }),
                                this);
}

void TryUseWindow::OnReward(const MsgArgs&) {
  if (_done) return;
  // The combination is tried on copies, so an unknown result leaves the current look as it was. If
  // 1001002003 is shown and Try is 1002, the copies become 1002, 002 and 003.
  std::string role = _currentRoleId, skin = _currentSkinId, color = _currentColorId;
  Apply(std::to_string(_config.Try), role, skin, color);
  if (!ShopLook::TryFind(ToInt(role), skin, color)) {
    engine::Log::Error(
        "TryUseWindow: offer {} tries {}{}{}, which the role table does not know; {} is worn instead", _index,
        role, skin, color, _lookText);
  } else {
    _currentRoleId = role;
    _currentSkinId = skin;
    _currentColorId = color;
  }
  const int roleId = ToInt(_currentRoleId);
  ShopLook::PutOnUnsaved(roleId, _currentSkinId, _currentColorId);
  ++_currentCount;
  // With a Count of 3 and two videos saved, this one makes three and grants the look; earlier
  // videos only lend it for the round.
  if (_currentCount >= _config.Count) {
    // The family is the role number divided by 1000, so role 1002 marks family 1.
    GameLocalSave::SetRoleBought(roleId / 1000);
    GameLocalSave::SetSkinBought(ShopLook::OwnKey(_currentRoleId + _currentSkinId + _currentColorId), 1);
    // The look the offer showed is the one it promised: owning it ends the offer.
    if (const auto shown = AppearanceId::Parse(_lookText); shown.Family() != roleId / 1000)
      GameLocalSave::SetRoleBought(shown.Family());
    GameLocalSave::SetSkinBought(ShopLook::OwnKey(_lookText), 1);
    CommonWindows::ShowTip(ShopLook::UiRoot(GetNode()->Parent()), "皮肤已领取,请到衣柜进行查看");
  }
  // The new count is stored before Continue, because the continue action may already load the
  // round.
  GameLocalSave::SetInt(std::string(GameLocalSave::Key::TryUseGetRewardCount) + std::to_string(_index),
                        _currentCount);
  Continue();
  SdkSendManager::SendOnce("Try out T", "Try out P");
}

void TryUseWindow::OnClickClose() {
  if (_done) return;
  _popTween.Kill();
  _lightTween.Kill();
  Continue();
  SdkSendManager::SendOnce("Try out No T", "Try out No P");
}

void TryUseWindow::Continue() {
  if (_done) return;
  // Set before closing and calling out, so a second click or a late reward during either step
  // returns at once.
  _done = true;
  // The window goes first: the continue action may load the round and close the windows under it.
  CloseView();
  if (_onCall) (*_onCall)({});
}
