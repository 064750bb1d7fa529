/*
 * Ties a loading-screen tile to a runner by its node name: Start turns the name into an index,
 * picks the portrait drawn for it and then listens for the message that lights it.
 */
#include "game/match/LoadingPlayerItem.h"

#include <algorithm>
#include <charconv>

#include "engine/core/FieldVisitor.h"
#include "engine/resources/ResourceStore.h"
#include "engine/ui/Image.h"
#include "game/core/MSG.h"
#include "game/match/GameModel.h"

void LoadingPlayerItem::VisitFields(engine::FieldVisitor& v) {
  ViewBase::VisitFields(v);
  v.Visit("PlayerImg", PlayerImg);
}

std::string LoadingPlayerItem::PortraitSprite(const RandomSkinData& look) {
  if (engine::ResourceStore::Instance().Exists("Atlas/skinAtlas"))
    return "Atlas/skinAtlas/" + std::to_string(look.RoleId) + look.SkinId;
  // Until the portrait atlas exists, a tile in the colour of the runner's role family.
  static const char* const kFamilyTiles[] = {"btn_blue", "btn_green", "btn_yellow", "btn_red", "btn_purple"};
  // Role 3002 gives family 3, so entry 2, btn_yellow. Ids below 1000 count as family 1, and family
  // 6 wraps round to btn_blue.
  const int family = std::max(1, look.RoleId / 1000);
  return std::string("Atlas/commonAtlas/") + kFamilyTiles[(family - 1) % 5];
}

void LoadingPlayerItem::Start() {
  const std::string& name = GetNode()->Name();
  int parsed = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), parsed);
  // The whole name must be a number: "12" gives 12, while "12a" or "player" gives 0. LoadingWindow
  // names a tile after instantiating it, so the name is read here and not in Awake.
  index = error == std::errc() && end == name.data() + name.size() ? parsed : 0;
  const GameModel& model = GameModel::Ins();
  if (auto it = model.AiRandomSkin.find(index); it != model.AiRandomSkin.end() && PlayerImg)
    PlayerImg->sprite = PortraitSprite(it->second);
  RegisterMsg(MSG::OnLoadingPlayerLight, &LoadingPlayerItem::OnLoadingPlayerLight);
}

void LoadingPlayerItem::OnLoadingPlayerLight(const MsgArgs& args) {
  const int k = args.at(0).AsInt();
  if ((k == -1 || k == index) && PlayerImg) PlayerImg->color = engine::Color(1, 1, 1, 1);
}
