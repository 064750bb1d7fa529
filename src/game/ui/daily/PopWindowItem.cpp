/*
 * Draws one activity stage as a row, reading everything from WatchAdActivity and the profile on
 * each refresh and keeping no progress of its own. Awake finds the parts by child name and
 * subscribes to the update message, which simply reruns Refresh. Refresh then picks between the
 * done, the expired and the running look.
 */
#include "game/ui/daily/PopWindowItem.h"

#include <algorithm>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Node.h"
#include "game/core/MSG.h"
#include "game/core/WindowParts.h"
#include "game/profile/GameLanguageModel.h"
#include "game/profile/GameMineModel.h"
#include "game/profile/WatchAdActivity.h"
#include "game/profile/WatchAdActivityConfig.h"

namespace {
const engine::Color kGrey{0.55f, 0.55f, 0.6f, 1.0f};
}

void PopWindowItem::Awake() {
  engine::Node* self = GetNode();
  _nameText = WindowParts::Get<engine::Text>(self, "name");
  _okObj = WindowParts::Node(self, "ok");
  _slider = WindowParts::Get<engine::Slider>(self, "Slider");
  _lateObj = WindowParts::Node(self, "late");
  RegisterMsg(MSG::OnUpdatePopItemState, &PopWindowItem::OnUpdate);
}

void PopWindowItem::Refresh() {
  const WatchAdActivityConfig* stage = WatchAdActivity::Find(Id);
  // An Id without a stage leaves the row as the template drew it.
  if (!stage) return;
  WindowParts::SetText(_nameText, GameLanguageModel::Ins().GetRealLanguage(stage->Desc));
  const int state = WatchAdActivity::State(Id);
  engine::Slider* slider = _slider.Get();
  if (state == 1) {
    WindowParts::Show(_okObj, true);
    if (slider) slider->SetValueWithoutNotify(1.0f);
  } else if (state == -1) {
    if (auto* img = GetComponent<engine::Image>()) img->color = kGrey;
    WindowParts::Show(_okObj, false);
    if (slider) slider->SetValueWithoutNotify(1.0f);
    WindowParts::Show(_lateObj, true);
  } else {
    if (Id != 0) {
      const WatchAdActivityConfig* before = WatchAdActivity::Find(Id - 1);
      // The slider keeps its present value here; only the name has been written.
      if (before && WatchAdActivity::State(Id - 1) == 0 && !WatchAdActivity::Owned(*before)) return;
    }
    const int count = GameMineModel::Ins().GameAdWatchCount;
    // 3 videos of 5 needed give 0.6; 7 of 5 give 1.4, which the clamp below cuts to 1. A stage
    // that needs no videos counts as full, which also avoids dividing by zero.
    float v = stage->NeedCount > 0 ? static_cast<float>(count) / static_cast<float>(stage->NeedCount) : 1.0f;
    if (WatchAdActivity::Owned(*stage)) v = 1.0f;
    if (slider) slider->SetValueWithoutNotify(std::clamp(v, 0.0f, 1.0f));
  }
}

void PopWindowItem::VisitFields(engine::FieldVisitor& v) {
  MonoBase::VisitFields(v);
  v.Visit("Id", Id);
}
