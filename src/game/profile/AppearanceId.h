#pragma once
// AppearanceId: a look written as one text, role id (4 digits) + skin id (3 digits) + colour id (3 digits,
// only for skins that have colours), e.g. "1000001001" or "4000001". The saved ownership keys, the shop
// items and the reward tables all name looks this way; this type takes the text apart the way every window
// does and computes the resources a look is drawn with.
#include <map>
#include <optional>
#include <string>
#include <string_view>

class RolePropConfig;
struct SkinData;

struct AppearanceId {
  int RoleId = 0;       // 4-digit role id; family = RoleId / 1000, look index = RoleId % 1000
  std::string SkinId;   // "001", or "" when the text had no skin part
  std::string ColorId;  // "001", or "" when the skin has no colours

  /// Takes `text` apart as the windows do: characters 0-3 the role id, 4-6 the skin id when the text is
  /// longer than 4, 7-9 the colour id when longer than 7. No validation (a malformed role id reads as 0).
  static AppearanceId Parse(std::string_view text);
  /// Only well-formed ids: digits only, 7 or 10 characters, role family 1..9. Nothing otherwise.
  static std::optional<AppearanceId> ParseStrict(std::string_view text);

  int Family() const { return RoleId / 1000; }
  /// Key of the look inside its family's RolePropConfig::AllSkins ("0" for role 1000).
  std::string LookIndex() const { return std::to_string(RoleId % 1000); }
  /// The text form, e.g. "1000001001"; also the suffix of the ownership key "HadSkinKey".
  std::string Text() const;
  /// The runner texture: "Texture/Skins/" + role + "/" + role + skin + colour; colour "000" means none.
  std::string TexturePath() const;
  /// Name of the portrait sprite in the atlas "Atlas/skinAtlas": role + skin (e.g. "1000001").
  std::string SpriteName() const;

  /// The entry the shop sells for this look: the colour when the id has one, else the skin. Null when the
  /// role table does not know the look.
  const SkinData* Find(const std::map<std::string, RolePropConfig>& roles) const;
};
