/*
 * Loads the shared dialog and tip prefabs through Utils::LoadView and builds two helpers on them:
 * a localised tip, and a rewarded video that falls back to a tip. ShowVideoOrTip refuses through
 * ShowTip, which loads its window through LoadCommonTip.
 */
#include "game/ui/common/CommonWindows.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/platform/RewardedVideoOverlay.h"
#include "game/core/Utils.h"
#include "game/profile/GameLanguageModel.h"
#include "game/services/AdPlayerManager.h"
#include "game/ui/common/CommonTipWindow.h"
#include "game/ui/common/CommonWindow.h"

CommonWindow* CommonWindows::LoadCommonWindow(engine::Node* parent) {
  return Utils::LoadView<CommonWindow>(CommonWindowPath, parent);
}

CommonTipWindow* CommonWindows::LoadCommonTip(engine::Node* parent) {
  return Utils::LoadView<CommonTipWindow>(CommonTipPath, parent);
}

CommonTipWindow* CommonWindows::ShowTip(engine::Node* parent, const std::string& key, float stayTime) {
  CommonTipWindow* tip = LoadCommonTip(parent);
  if (tip) tip->OpenWindow(GameLanguageModel::Ins().GetRealLanguage(key), stayTime);
  return tip;
}

bool CommonWindows::ShowVideoOrTip(engine::Node* tipParent, std::optional<CallBack> reward,
                                   const engine::Component* owner, std::optional<CallBack> ended) {
  // Readiness is tested first, so with no video ready the callbacks are never handed over and are
  // dropped uncalled. A ready video that ShowVideoAd still refuses ends in the same tip.
  if (AdPlayerManager::VideoAdIsReady() &&
      AdPlayerManager::ShowVideoAd(std::move(reward), owner, std::move(ended)))
    return true;
  ShowTip(tipParent, AdNotReadyKey, 0.5f);
  return false;
}

void RegisterCommonWindowComponents() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<CommonWindow>("CommonWindow");
  ComponentRegistry::Register<CommonTipWindow>("CommonTipWindow");
  ComponentRegistry::Register<AdPlayerManager>("AdPlayerManager");
  ComponentRegistry::Register<engine::RewardedVideoOverlay>("RewardedVideoOverlay");
}
