/*
 * Splits a look's text into role, skin and colour by fixed positions, and joins the parts again
 * into the texts and table keys used elsewhere. ParseStrict checks the form and then relies on
 * Parse for the splitting.
 */
#include "game/profile/AppearanceId.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "game/profile/RolePropConfig.h"

AppearanceId AppearanceId::Parse(std::string_view text) {
  AppearanceId id;
  const std::string_view role = text.substr(0, std::min<size_t>(4, text.size()));
  // On failure from_chars leaves RoleId at its initial 0; it stops at the first non-digit, so
  // "12ab" reads as 12.
  std::from_chars(role.data(), role.data() + role.size(), id.RoleId);
  if (text.size() > 4) id.SkinId = std::string(text.substr(4, 3));
  if (text.size() > 7) id.ColorId = std::string(text.substr(7, 3));
  return id;
}

std::optional<AppearanceId> AppearanceId::ParseStrict(std::string_view text) {
  if (text.size() != 7 && text.size() != 10) return std::nullopt;
  if (!std::all_of(text.begin(), text.end(),
                   [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
    return std::nullopt;
  }
  // A leading zero would make the family 0, and Text() would lose it.
  if (text[0] == '0') return std::nullopt;
  return Parse(text);
}

std::string AppearanceId::Text() const {
  return std::to_string(RoleId) + SkinId + ColorId;
}

std::string AppearanceId::TexturePath() const {
  const std::string role = std::to_string(RoleId);
  const std::string colour = ColorId == "000" ? std::string() : ColorId;
  return "Texture/Skins/" + role + "/" + role + SkinId + colour;
}

std::string AppearanceId::SpriteName() const {
  return std::to_string(RoleId) + SkinId;
}

const SkinData* AppearanceId::Find(const std::map<std::string, RolePropConfig>& roles) const {
  // Role 1002 is looked up as family "1", look "2".
  const auto role = roles.find(std::to_string(Family()));
  if (role == roles.end()) return nullptr;
  const auto look = role->second.AllSkins.find(LookIndex());
  if (look == role->second.AllSkins.end()) return nullptr;
  const auto skin = look->second.find(SkinId);
  if (skin == look->second.end()) return nullptr;
  // Without a colour the skin itself is the entry; with one, a skin that has no colours or lacks
  // this one gives null.
  if (ColorId.empty()) return &skin->second;
  if (!skin->second.Colors) return nullptr;
  const auto colour = skin->second.Colors->find(ColorId);
  return colour == skin->second.Colors->end() ? nullptr : &colour->second;
}
