/*
 * Holds what the shop windows share: ownership checks, the search for a look in the role table,
 * the worn look, the counters and the preview stage. The worn look lives both in the local save
 * and in GameMineModel: Wear writes both, PutOnUnsaved only the model, and ReloadSaved copies the
 * save back over the model. HoldPreview counts the windows that need the stage, so each hold taken
 * has to be given back once.
 */
#include "game/ui/shop/ShopLook.h"

#include <map>
#include <set>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/resources/ResourceStore.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "game/core/MSG.h"
#include "game/core/MsgManager.h"
#include "game/core/WindowParts.h"
#include "game/match/GameModel.h"
#include "game/profile/GameLanguageModel.h"
#include "game/profile/GameLocalSave.h"
#include "game/profile/GameMineModel.h"
#include "game/profile/RolePropConfig.h"
#include "game/runner/GameRoleShowCamera.h"
#include "game/ui/menus/ComingSoon.h"
#include "game/ui/menus/GameMainUi.h"

namespace {

using Key = GameLocalSave::Key;

// Text that is no number, or too large for an int, gives 0, which ReloadSaved takes to mean that
// no role is saved.
int ParseRole(const std::string& text) {
  try {
    return std::stoi(text);
  } catch (const std::exception&) {
    return 0;
  }
}

// Open windows that show a look; the stages switch when the first opens and the last closes.
int& PreviewHolders() {
  static int n = 0;
  return n;
}

}  // namespace

std::string ShopLook::OwnKey(const std::string& appearance) {
  return std::string(Key::HadSkin) + appearance;
}
bool ShopLook::Owned(const std::string& appearance) {
  return GameLocalSave::HasKey(OwnKey(appearance));
}
// Takes the family number, not a role id: role 1002 is asked for as 1.
bool ShopLook::RoleOwned(int family) {
  return GameLocalSave::HasKey(std::string(Key::HadRole) + std::to_string(family));
}

// Walks the table by family, look, skin and colour, and gives null at the first step that is
// missing. Role 1002 is family "1", look "2"; role 1000 is look "0" of the same family.
const SkinData* ShopLook::TryFind(int roleId, const std::string& skin, const std::string& color) {
  const auto& roles = GameMineModel::Ins().RoleDefaultProp;
  const auto role = roles.find(std::to_string(roleId / 1000));
  if (role == roles.end()) return nullptr;
  const auto look = role->second.AllSkins.find(std::to_string(roleId % 1000));
  if (look == role->second.AllSkins.end()) return nullptr;
  const auto s = look->second.find(skin);
  if (s == look->second.end()) return nullptr;
  // No colour asked for means the skin's own entry, even if the skin has colours.
  if (color.empty()) return &s->second;
  if (!s->second.Colors) return nullptr;
  const auto c = s->second.Colors->find(color);
  return c == s->second.Colors->end() ? nullptr : &c->second;
}

// For callers that cannot go on without the look; the reference points into the role table and
// holds only as long as that entry does.
const SkinData& ShopLook::Find(int roleId, const std::string& skin, const std::string& color) {
  if (const SkinData* d = TryFind(roleId, skin, color)) return *d;
  throw std::runtime_error("the role table has no look " + std::to_string(roleId) + skin + color +
                           " (role family " + std::to_string(roleId / 1000) + ", look " +
                           std::to_string(roleId % 1000) + ", skin \"" + skin + "\", colour \"" + color +
                           "\")");
}

void ShopLook::Wear(const std::string& roleId, const std::string& skinId, const std::string& colorId) {
  GameLocalSave::SetRoleId(Key::CurrentRoleId, roleId);
  GameLocalSave::SetSkin(Key::CurrentSkin, skinId);
  GameLocalSave::SetRoleColor(Key::CurrentRoleColor, colorId);
  GameMineModel& mine = GameMineModel::Ins();
  mine.CurrentRoleId = ParseRole(roleId);
  mine.CurrentSkinId = skinId;
  mine.CurrentColorId = colorId;
  // Sent last, so that listeners find the new look in the save and in the model alike.
  MsgManager::Ins().ExecuteMsg(MSG::OnChangeRole, {});
}

// Leaves the save alone and sends no message, so ReloadSaved can bring the saved look back.
void ShopLook::PutOnUnsaved(int roleId, const std::string& skinId, const std::string& colorId) {
  GameMineModel& mine = GameMineModel::Ins();
  mine.CurrentRoleId = roleId;
  mine.CurrentSkinId = skinId;
  mine.CurrentColorId = colorId;
}

void ShopLook::ReloadSaved() {
  GameMineModel& mine = GameMineModel::Ins();
  const int role = ParseRole(GameLocalSave::GetRoleId(Key::CurrentRoleId));
  // Without a usable saved role the model keeps the one it has.
  if (role > 0) mine.CurrentRoleId = role;
  mine.CurrentSkinId = GameLocalSave::GetSkin(Key::CurrentSkin);
  mine.CurrentColorId = GameLocalSave::GetRoleColor(Key::CurrentRoleColor);
}

void ShopLook::ShowCounters(const engine::Handle<engine::Text>& coin, const engine::Handle<engine::Text>& gem,
                            const engine::Handle<engine::Text>& strength) {
  const GameMineModel& mine = GameMineModel::Ins();
  WindowParts::SetText(coin, std::to_string(mine.Coin));
  WindowParts::SetText(gem, std::to_string(mine.Gem));
  WindowParts::SetText(strength, std::to_string(mine.Strength) + "/" + std::to_string(mine.StrengthMax));
}

engine::Node* ShopLook::UiRoot(engine::Node* fallback) {
  engine::Node* root = GameModel::Ins().UiRoot.Get();
  return root ? root : fallback;
}

void ShopLook::WireAddStrength(const engine::Handle<UiButton>& add, engine::Node* fallbackParent) {
  UiButton* b = add.Get();
  if (!b) return;
  // The parent is held by handle and UiRoot is asked at the click, not now, so a root that appears
  // or goes away in between is taken into account.
  const engine::Handle<engine::Node> fallback(fallbackParent);
  b->onClick.AddListener(
      [fallback] { ComingSoon::Open("Prefab/Ui/StrengthWindow", UiRoot(fallback.Get())); });
}

// Null if the scene has no such node or the node lacks the component; callers have to check.
GameRoleShowCamera* ShopLook::Preview(engine::Scene& scene) {
  engine::Node* n = scene.FindPath(PreviewPath);
  return n ? n->GetComponent<GameRoleShowCamera>() : nullptr;
}

void ShopLook::HoldPreview(engine::Scene& scene, bool open) {
  int& holders = PreviewHolders();
  const int before = holders;
  // A release too many stops at 0; a negative count would swallow the next window's hold.
  holders = std::max(0, holders + (open ? 1 : -1));
  // Only a change between none and some switches the stages. If a second window opens before the
  // first closes, the count goes 1, 2, 1 and nothing is switched.
  if ((before == 0) == (holders == 0)) return;
  const bool show = holders > 0;
  if (engine::Node* stage = scene.FindPath("NormalShow")) stage->SetActive(show);
  if (engine::Node* menu = scene.FindPath("MainShow")) menu->SetActive(!show);
  // The main menu stays open (and keeps counting strength) under a tab window, but out of sight and out of
  // reach, so the window and the look it presents stand alone on the menu scene.
  engine::Node* root = GameModel::Ins().UiRoot.Get();
  for (size_t i = 0; root && i < root->ChildCount(); ++i) {
    engine::Node* child = root->Child(i);
    if (!child->GetComponent<GameMainUi>()) continue;
    engine::CanvasGroup* group = child->GetComponent<engine::CanvasGroup>();
    // Added the first time the menu is hidden and found again on later calls.
    if (!group) group = child->AddComponent<engine::CanvasGroup>();
    group->SetAlpha(show ? 0.0f : 1.0f);
    // Alpha 0 alone would leave an unseen menu that still catches taps meant for the window.
    group->blocksRaycasts = !show;
    group->interactable = !show;
  }
}

bool ShopLook::AtlasHas(const std::string& atlas, const std::string& sprite) {
  // The sheet's index is small and never changes while the game runs: read once per atlas.
  static std::map<std::string, std::set<std::string>, std::less<>> cache;
  auto it = cache.find(atlas);
  if (it == cache.end()) {
    std::set<std::string> names;
    engine::ResourceStore& store = engine::ResourceStore::Instance();
    if (store.Exists(atlas)) {
      const nlohmann::json js = engine::ResourceStore::ParseJson(store.ReadText(atlas), atlas);
      if (js.contains("sprites"))
        for (auto s = js["sprites"].begin(); s != js["sprites"].end(); ++s) names.insert(s.key());
    } else {
      // The empty set is cached as well, so a missing atlas is reported once and then answers
      // false for each sprite.
      engine::Log::Error("ShopLook: the sprite atlas \"{}\" does not exist", atlas);
    }
    it = cache.emplace(atlas, std::move(names)).first;
  }
  return it->second.contains(sprite);
}

void ShopLook::Relayout(engine::Node* node) {
  if (node) engine::LayoutRebuilder::RebuildSubtree(*node);
}

// The key is the display text itself, as with the property names the foster buttons pass in.
std::string ShopLook::L(const std::string& key) {
  return GameLanguageModel::Ins().GetRealLanguage(key);
}
