#pragma once
// ShopLook: what the shop's windows share about looks. Owning a look is the presence of "HadSkinKey" + its
// appearance id, owning a role family the presence of "HadRole" + the family; wearing a look writes the
// three saved keys and the profile's three fields and tells every listener ("OnChangeRole"). The windows
// also share their counters, their strength button and the role preview stage behind them.
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/core/UiButton.h"
#include "game/profile/AppearanceId.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine
struct SkinData;
class GameRoleShowCamera;

class ShopLook {
 public:
  /// The scene path of the stage the shop windows show a look on.
  static constexpr const char* PreviewPath = "NormalShow/RoleShow";

  static std::string OwnKey(const std::string& appearance);
  static bool Owned(const std::string& appearance);
  static bool RoleOwned(int family);
  /// The entry of a look in the profile's role table: the colour when `color` is not empty, else the skin.
  /// Throws std::runtime_error naming the look when the table has no such entry (template and table must
  /// agree).
  static const SkinData& Find(int roleId, const std::string& skin, const std::string& color);
  /// Like Find, nullptr instead of throwing.
  static const SkinData* TryFind(int roleId, const std::string& skin, const std::string& color);
  /// Saves and puts on a look: "CurrentRoleIdKey", "CurrentSkinKey", "CurrentRoleColorKey", the profile's
  /// CurrentRoleId, CurrentSkinId, CurrentColorId, then posts "OnChangeRole".
  static void Wear(const std::string& roleId, const std::string& skinId, const std::string& colorId);
  /// Puts a look on in the profile only (the saved look stays): a try-out.
  static void PutOnUnsaved(int roleId, const std::string& skinId, const std::string& colorId);
  /// The saved look back into the profile.
  static void ReloadSaved();

  /// Coins, gems and "Strength/StrengthMax" into the three labels (any may be missing).
  static void ShowCounters(const engine::Handle<engine::Text>& coin, const engine::Handle<engine::Text>& gem,
                           const engine::Handle<engine::Text>& strength);
  /// Wires a strength "+" button to the strength window under the UI root.
  static void WireAddStrength(const engine::Handle<UiButton>& add, engine::Node* fallbackParent);
  /// The window parent: GameModel.UiRoot, or `fallback` when it is not set.
  static engine::Node* UiRoot(engine::Node* fallback);

  /// The look stage behind the shop windows (nullptr when the scene has none, as in most tests).
  static GameRoleShowCamera* Preview(engine::Scene& scene);
  /// A window that shows looks opened (true) or closed (false): the stage is shown while any such window is
  /// open, and the main menu's own stage is hidden meanwhile, so one runner stands behind the window.
  static void HoldPreview(engine::Scene& scene, bool open);
  /// Whether `sprite` is in the atlas `atlas` ("Atlas/skinAtlas"); false when the atlas does not exist.
  static bool AtlasHas(const std::string& atlas, const std::string& sprite);
  /// Lays out `node`'s subtree now (layout groups otherwise run when the frame is drawn), so the first tap
  /// finds every entry where it will be drawn, with or without a window.
  static void Relayout(engine::Node* node);
  /// The localised text of a key.
  static std::string L(const std::string& key);
};
