/*
 * Runs the map's bar of star reward boxes for one mode at a time. SetBox is the entry point: it
 * looks up the mode's entry, counts the player's stars and puts each box into one of four states:
 * unused, claimed, short of stars or claimable. A claimable box pulses and leads to Claim, which
 * records the claim, pays, and then switches just that box to its opened look without rebuilding
 * the bar. The claim markers live in the save, so a later SetBox restores the same states.
 */
#include "game/ui/menus/GameMapRewardBoxItem.h"

#include <stdexcept>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/UiButton.h"
#include "game/match/GameModel.h"
#include "game/profile/GameLocalSave.h"
#include "game/profile/GameMineModel.h"
#include "game/profile/SaveTransaction.h"
#include "game/ui/common/CommonWindow.h"
#include "game/ui/common/CommonWindows.h"
#include "game/ui/menus/GameMapUi.h"

// Both sprite lists have to be filled before Awake, which throws if either is too short.
void GameMapRewardBoxItem::VisitFields(engine::FieldVisitor& v) {
  ViewBase::VisitFields(v);
  v.Visit("CanSprite", CanSprite);
  v.Visit("DefultSprite", DefultSprite);
}

void GameMapRewardBoxItem::Awake() {
  engine::Node* self = GetNode();
  // The star count and the slider are optional and are checked at each use, while a missing box
  // button stops the setup with an error.
  if (engine::Node* n = self->Find("mine")) _mineCountText = n->GetComponent<engine::Text>();
  if (engine::Node* n = self->Find("progress")) _progressSlider = n->GetComponent<engine::Slider>();
  for (int j = 0; j < BoxCount; ++j) {
    engine::Node* box = self->Find("box" + std::to_string(j));
    if (!box || !box->GetComponent<UiButton>())
      throw std::runtime_error(self->Path() + ": the reward-box bar needs a button child \"box" +
                               std::to_string(j) + "\"");
    _boxes[j] = box->GetComponent<UiButton>();
  }
  // SetBox indexes both lists by box number without a check of its own, so this is what keeps
  // those reads in range.
  if (CanSprite.size() < BoxCount || DefultSprite.size() < BoxCount)
    throw std::runtime_error(self->Path() + ": CanSprite and DefultSprite need " + std::to_string(BoxCount) +
                             " sprites each");
}

// A claimable box pulses in an endless loop, so the tweens are killed before the bar goes away.
void GameMapRewardBoxItem::OnDestroy() {
  ViewBase::OnDestroy();
  for (auto& box : _boxes)
    if (UiButton* b = box.Get()) engine::Tweens::Kill(b->GetNode());
}

// The mode and box numbers are joined without a separator, so mode 2, box 1 ends in "21". Saved
// claims are found by this exact form; changing it would make claimed boxes payable again.
std::string GameMapRewardBoxItem::ClaimKey(int mode, int box) {
  return std::string(GameLocalSave::Key::LevelBoxRewardGet) + std::to_string(mode) + std::to_string(box);
}

// Every box gets an equal share of the bar, however far apart the thresholds lie, and they must be
// in ascending order. With 10, 20, 30 and 15 stars, one box is passed and half of the next share
// is filled: 1/3 + 0.5/3 = 0.5. Exactly 10 stars gives 1/3, and anything above 30 gives a full
// bar.
float GameMapRewardBoxItem::Progress(int stars, const std::vector<int>& starNeeded) {
  const int n = static_cast<int>(starNeeded.size());
  if (n == 0) return 0.0f;
  int b = 0;
  for (int j = 0; j < n; ++j)
    if (starNeeded[j] < stars) b = j + 1;
  if (b >= n) return 1.0f;
  const float lower = b == 0 ? 0.0f : static_cast<float>(starNeeded[b - 1]);
  const float upper = static_cast<float>(starNeeded[b]);
  // Two boxes with the same threshold leave no share between them: the bar stands at the earlier mark.
  const float within = upper > lower ? (static_cast<float>(stars) - lower) / (upper - lower) : 0.0f;
  return static_cast<float>(b) / n + within / n;
}

void GameMapRewardBoxItem::SetBox(int current) {
  // Claim builds its save key from this, so it has to match the mode whose boxes are on display.
  mode_ = current;
  const auto& configs = GameMineModel::Ins().LevelStarBoxRewardConfigs;
  const auto it = configs.find(std::to_string(current));
  if (it == configs.end()) {
    GetNode()->SetActive(false);
    return;
  }
  GetNode()->SetActive(true);
  const LevelStarBoxReward& config = it->second;
  const int stars = GameModel::WeightedStars(config.LevelStart, config.LevelEnd);
  if (engine::Text* t = _mineCountText.Get()) t->text = std::to_string(stars);

  std::vector<int> needed;
  for (int j = 0; j < BoxCount; ++j) {
    UiButton* button = _boxes[j].Get();
    if (!button) continue;
    engine::Node* box = button->GetNode();
    engine::Node* openNode = box->Find("boxOpen");
    UiButton* openBtn = openNode ? openNode->GetComponent<UiButton>() : nullptr;
    // The bar is reused across modes, so listeners, pulse, sprite and scale are reset before the
    // new state is applied. Without this, old listeners would pile up and fire for the wrong mode.
    // The tween is killed before the scale is reset, or it would go on changing it.
    button->onClick.RemoveAllListeners();
    if (openBtn) openBtn->onClick.RemoveAllListeners();
    engine::Tweens::Kill(box);
    engine::Image* image = box->GetComponent<engine::Image>();
    if (image) image->sprite = DefultSprite[j];
    box->GetTransform().SetLocalScale(engine::Vec3(1));
    // A mode may define fewer boxes than the bar has. The spare ones are hidden and add no
    // threshold, so the progress is divided among the used boxes only.
    if (static_cast<int>(config.Data.size()) < j + 1) {
      box->SetActive(false);
      continue;
    }
    const auto& data = config.Data[j];
    needed.push_back(data.Star);
    box->SetActive(true);
    if (engine::Node* label = box->Find("star/val"))
      if (auto* text = label->GetComponent<engine::Text>()) text->text = std::to_string(data.Star);
    const bool claimed = GameLocalSave::GetInt(ClaimKey(current, j), 0) == 1;
    // Added in every state, because Claim later reveals the opened node without wiring it again.
    if (openBtn) openBtn->onClick.AddListener([this] { Tip(ClaimedKey); });
    if (claimed) {
      if (image) image->SetEnabled(false);
      if (openNode) openNode->SetActive(true);
    } else if (stars < data.Star) {
      if (image) image->SetEnabled(true);
      if (openNode) openNode->SetActive(false);
      button->onClick.AddListener([this] { Tip(NotEnoughKey); });
    } else {
      if (image) {
        image->SetEnabled(true);
        image->sprite = CanSprite[j];
      }
      if (openNode) openNode->SetActive(false);
      engine::Tweens::Scale(box, 1.1f, 1.0f).SetLoops(-1, engine::LoopType::Yoyo);
      // The amounts are copied into the listener, so the payout does not depend on the config
      // reference after this call.
      const int coin = data.Coin, gem = data.Gem;
      button->onClick.AddListener([this, j, coin, gem] { Claim(j, coin, gem); });
    }
  }
  if (engine::Slider* s = _progressSlider.Get()) s->SetValue(Progress(stars, needed));
}

void GameMapRewardBoxItem::Claim(int box, int coin, int gem) {
  UiButton* button = _boxes[box].Get();
  // A second tap in the same frame (or a stale listener) must never pay twice.
  if (!button || GameLocalSave::GetInt(ClaimKey(mode_, box), 0) == 1) return;
  {
    SaveTransaction claim;  // the marker and the reward together: claimed once, paid once
    GameLocalSave::SetInt(ClaimKey(mode_, box), 1);
    GameMineModel::Ins().AddCoin(coin);
    GameMineModel::Ins().AddGem(gem);
  }
  if (CommonWindow* w = CommonWindows::LoadCommonWindow(GameMapUi::TipParent(GetNode()->Parent())))
    w->OpenGetGemWindow("x" + std::to_string(gem), "x" + std::to_string(coin), std::nullopt, std::nullopt);
  // Mirrors what SetBox does for a claimed box. The scale is reset after the kill because the
  // pulse can stop at any size between 1 and 1.1.
  engine::Node* node = button->GetNode();
  button->onClick.RemoveAllListeners();
  if (engine::Node* open = node->Find("boxOpen")) open->SetActive(true);
  if (auto* image = node->GetComponent<engine::Image>()) image->SetEnabled(false);
  engine::Tweens::Kill(node);
  node->GetTransform().SetLocalScale(engine::Vec3(1));
}

void GameMapRewardBoxItem::Tip(const char* key) {
  CommonWindows::ShowTip(GameMapUi::TipParent(GetNode()->Parent()), key);
}
