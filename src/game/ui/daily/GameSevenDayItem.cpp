/*
 * Draws one day's card, slides it in and out, and handles the tap that claims its gift. Awake
 * reads the day index from the node name, and Refresh derives the whole look of the card from
 * SevenDayCalendar, so it can run again after a claim. OnClick lets the calendar decide and pay,
 * then shows a tip, refreshes and animates the "ok" stamp. A card whose name is no valid index
 * keeps _index at -1, and Refresh and OnClick then do nothing.
 */
#include "game/ui/daily/GameSevenDayItem.h"

#include <fmt/format.h>

#include <charconv>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tweens.h"
#include "game/core/MSG.h"
#include "game/core/WindowParts.h"
#include "game/match/GameModel.h"
#include "game/profile/AppearanceId.h"
#include "game/profile/GameLanguageModel.h"
#include "game/profile/SevenDayActivityConfig.h"
#include "game/runner/GameRoleShowCamera.h"
#include "game/ui/common/CommonTipWindow.h"
#include "game/ui/common/CommonWindows.h"
#include "game/ui/daily/PopShwContor.h"
#include "game/ui/daily/SevenDayCalendar.h"

namespace {
std::string L(const std::string& key) {
  return GameLanguageModel::Ins().GetRealLanguage(key);
}

// Fills the first "{0}" only: "第{0}日" with 3 gives "第3日". A translation without the placeholder
// comes back unchanged.
std::string Format1(const std::string& pattern, int value) {
  std::string out = pattern;
  if (const auto at = out.find("{0}"); at != std::string::npos) out.replace(at, 3, std::to_string(value));
  return out;
}
}  // namespace

engine::Node* GameSevenDayItem::TipParent() const {
  engine::Node* root = GameModel::Ins().UiRoot.Get();
  return root ? root : GetNode()->Parent();
}

void GameSevenDayItem::Awake() {
  engine::Node* self = GetNode();
  const std::string& name = self->Name();
  int index = -1;
  const auto [ptr, ec] = std::from_chars(name.data(), name.data() + name.size(), index);
  // The whole name must be a number in range: "3" passes, while "", "3a" and "-1" are refused and
  // leave _index at -1.
  if (ec != std::errc() || ptr != name.data() + name.size() || index < 0 ||
      index >= SevenDayCalendar::DayCount)
    engine::Log::Error("GameSevenDayItem: card \"{}\" is not named with a day index 0-6", name);
  else
    _index = index;
  _btn = self->GetComponent<UiButton>();
  _maskObj = WindowParts::Node(self, "mask");
  _okImg = WindowParts::Get<engine::Image>(self, "mask/ok");
  _can01 = WindowParts::Node(self, "can1");
  _can02 = WindowParts::Node(self, "can2");
  _cant01 = WindowParts::Node(self, "cant1");
  _cant02 = WindowParts::Node(self, "cant2");
  _dayText = WindowParts::Get<engine::Text>(self, "dayText");
  _iconImg = WindowParts::Get<engine::Image>(self, "icon");
  _roleImg = WindowParts::Get<engine::Image>(self, "role");
  _descText = WindowParts::Get<engine::Text>(self, "desc");
  // The resting place has to be read before Start moves the card away; both slides are measured
  // from it.
  _target = GetTransform().LocalPosition();
  RegisterMsg(MSG::OnSevenDayWindowClose, &GameSevenDayItem::OnWindowClose);
}

void GameSevenDayItem::Start() {
  // In from the right, one card after another.
  engine::Vec3 p = _target;
  p.x = _target.x + 3000.0f;
  GetTransform().SetLocalPosition(p);
  // No delay is set: the stagger comes from the duration alone, about 0.043 s for card 0 and 7 ×
  // 0.042857 = 0.3 s for card 6.
  _slide = engine::Tweens::LocalMoveX(GetNode(), _target.x, static_cast<float>(_index + 1) * StepSeconds);
  if (UiButton* b = _btn.Get()) b->onClick.AddListener([this] { OnClick(); });
  Refresh();
}

void GameSevenDayItem::Refresh() {
  if (_index < 0) return;
  const DayActivity& reward = SevenDayCalendar::Reward(_index);  // a missing day is a broken table: throws
  // Everything optional is hidden first, so a repeated call leaves nothing over from the previous
  // state.
  for (auto* n : {&_can01, &_can02, &_cant01, &_cant02, &_maskObj}) WindowParts::Show(*n, false);
  if (engine::Image* i = _iconImg.Get()) i->GetNode()->SetActive(false);
  if (engine::Image* i = _roleImg.Get()) i->GetNode()->SetActive(false);
  WindowParts::SetText(_dayText, Format1(L("第{0}日"), _index + 1));
  // Type 0 is gems and 1 is coins; any other value is treated as a look.
  if (reward.Type == 0 || reward.Type == 1) {
    const int amount = reward.Type == 0 ? reward.Gem : reward.Coin;
    WindowParts::SetText(_descText, L("X" + std::to_string(amount)));
    if (engine::Image* i = _iconImg.Get()) {
      i->sprite = reward.Type == 0 ? GemSprite : CoinSprite;
      // Ordinary gifts write 1.0 explicitly, so the result never depends on the scale the icon had
      // before.
      const float s = reward.More ? MoreScale : 1.0f;
      i->GetNode()->GetTransform().SetLocalScale({s, s, 1.0f});
      i->GetNode()->SetActive(true);
    }
  } else {
    if (engine::Image* i = _roleImg.Get()) i->GetNode()->SetActive(true);
    WindowParts::SetText(_descText, L(reward.Desc));
    const AppearanceId look = AppearanceId::Parse(reward.RoleId);
    engine::Scene& scene = GetScene();
    // The last day's look goes to the separate PopShow preview, and looks on other days to
    // NormalShow/RoleShow. If the scene node or its component is missing, only the preview is
    // skipped and the card is still drawn.
    if (_index == 6) {
      engine::Node* n = scene.FindPath("PopShowRoot/PopShow");
      if (PopShwContor* pop = n ? n->GetComponent<PopShwContor>() : nullptr)
        pop->ShowRole(look.RoleId, look.SkinId, look.ColorId);
    } else if (engine::Node* n = scene.FindPath("NormalShow/RoleShow")) {
      if (auto* show = n->GetComponent<GameRoleShowCamera>())
        show->ShowRole(look.RoleId, look.SkinId, look.ColorId);
    }
  }
  // Cards alternate between two sets of artwork: index 0 uses can1 or cant1, index 1 uses can2 or
  // cant2.
  const bool even = _index % 2 == 0;
  if (SevenDayCalendar::IsOpen(_index)) {
    WindowParts::Show(even ? _can01 : _can02, true);
    if (SevenDayCalendar::IsClaimed(_index)) WindowParts::Show(_maskObj, true);
  } else {
    WindowParts::Show(even ? _cant01 : _cant02, true);
  }
}

void GameSevenDayItem::OnClick() {
  if (_index < 0) return;
  const DayActivity& reward = SevenDayCalendar::Reward(_index);
  // TryClaim both decides and claims, so it is called once per tap; only Paid goes on to the steps
  // below.
  switch (SevenDayCalendar::TryClaim(_index)) {
    case SevenDayCalendar::Claim::AlreadyClaimed:
      CommonWindows::ShowTip(TipParent(), "已经领取过了", 0.5f);
      return;
    case SevenDayCalendar::Claim::NotOpen:
      CommonWindows::ShowTip(TipParent(), "别着急,时间到了即可领取", 0.5f);
      return;
    case SevenDayCalendar::Claim::Paid:
      break;
  }
  // Loaded directly, not through ShowTip, because the amount must be filled in after translation.
  if (CommonTipWindow* tip = CommonWindows::LoadCommonTip(TipParent())) {
    if (reward.Type == 0)
      tip->OpenWindow(Format1(L("成功领取{0}钻石"), reward.Gem), 0.5f);
    else if (reward.Type == 1)
      tip->OpenWindow(Format1(L("成功领取{0}金币"), reward.Coin), 0.5f);
    else
      tip->OpenWindow(L("皮肤已领取,请到衣柜进行查看"), -1.0f);
  }
  // Must precede the stamp: "ok" is a child of the mask, which Refresh switches on once the day
  // counts as claimed.
  Refresh();
  if (engine::Image* ok = _okImg.Get()) {
    // The stamp starts at double size and springs down to 1.
    ok->GetNode()->GetTransform().SetLocalScale({2.0f, 2.0f, 1.0f});
    _ok.Kill();
    _ok = engine::Tweens::Scale(ok->GetNode(), 1.0f, 0.3f).SetEase(engine::Ease::OutElastic);
  }
}

void GameSevenDayItem::OnWindowClose(const MsgArgs&) {
  // Ends a slide-in still running, so two tweens do not drive the same x. The way out takes at
  // most 0.3 s, within the 0.5 s the window's board needs to swing away.
  _slide.Kill();
  _slide =
      engine::Tweens::LocalMoveX(GetNode(), _target.x + 3000.0f, static_cast<float>(_index + 1) * StepSeconds)
          .SetEase(engine::Ease::InExpo);
}

void GameSevenDayItem::OnDestroy() {
  MonoBase::OnDestroy();
  _slide.Kill();
  _ok.Kill();
}
