/*
 * Single gate for opening windows by template path: Open checks the path against the feature table
 * and shows a tip for a listed one, or instantiates the window otherwise. The table is empty now,
 * so each path is instantiated.
 */
#include "game/ui/menus/ComingSoon.h"

#include "game/core/Utils.h"
#include "game/profile/GameLanguageModel.h"
#include "game/ui/common/CommonTipWindow.h"
#include "game/ui/common/CommonWindows.h"

const std::vector<ComingSoon::Feature>& ComingSoon::Features() {
  // Built once and kept for the whole run, so the pointers Find returns into it stay valid.
  static const std::vector<Feature> features = {};
  return features;
}

const ComingSoon::Feature* ComingSoon::Find(std::string_view path) {
  for (const Feature& f : Features())
    if (f.path == path) return &f;
  return nullptr;
}

std::string ComingSoon::TipText(const Feature& feature) {
  GameLanguageModel& lang = GameLanguageModel::Ins();
  return lang.GetRealLanguage(feature.nameKey) + " " + lang.GetRealLanguage(SuffixKey);
}

engine::Node* ComingSoon::Open(std::string_view path, engine::Node* parent, engine::Node* tipParent) {
  if (const Feature* f = Find(path)) {
    // The text is localised part by part, so it goes to the tip as it is, not through ShowTip's lookup.
    if (CommonTipWindow* tip = CommonWindows::LoadCommonTip(tipParent ? tipParent : parent))
      tip->OpenWindow(TipText(*f), -1.0f);
    return nullptr;
  }
  return Utils::InstantiateObj(path, parent);
}
