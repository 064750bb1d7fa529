#pragma once
// The main menu's fixture with the shop registered and the shipped tables loaded (InitData: the starting
// look 1000001001 and role family 1 are owned), the advert manager on the scene, and helpers to open a
// shop window and to tap its parts like a player.
#include <string>

#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/core/Utils.h"
#include "game/profile/GameLocalSave.h"
#include "game/profile/GameMineModel.h"
#include "game/services/AdPlayerManager.h"
#include "game/ui/menus/MainMenuFixture.h"
#include "game/ui/shop/RegisterShopComponents.h"
#include "game/ui/shop/ShopLook.h"

class ShopFixture : public MainMenuFixture {
 protected:
  void SetUp() override {
    MainMenuFixture::SetUp();
    RegisterShopComponents();
    GameMineModel::Ins().InitData();
    scene.CreateNode("Ads")->AddComponent<AdPlayerManager>();
    for (std::string_view msg :
         {MSG::OnChangeRole, MSG::OnSkinBought, MSG::OnOpenGameUiMun, MSG::OnRoleUpSuccess}) {
      const std::string name(msg);
      MsgManager::Ins().AddMsgListen(msg, CallBack(this, static_cast<int>(listened.size()),
                                                   [this, name](const MsgArgs&) { ++posted[name]; }));
      listened.push_back(name);
    }
  }

  /// Opens the window template "Prefab/Ui/" + name under the UI root and runs its first frames.
  engine::Node* Open(const std::string& name) {
    engine::Node* n = Utils::InstantiateObj("Prefab/Ui/" + name, uiRoot);
    Frames(6);
    return n;
  }
  void Money(int coin, int gem) {
    GameMineModel& mine = GameMineModel::Ins();
    mine.Coin = coin;
    mine.Gem = gem;
    GameLocalSave::SaveCoin(coin);
    GameLocalSave::SaveGem(gem);
  }
  /// A tap on the centre of the node at `path` under the UI root, and a few frames for its tweens.
  void Click(const std::string& path) {
    Tap(CentreOf(uiRoot, path.c_str()));
    Frames(6);
  }
  bool Shown(const std::string& path) const {
    engine::Node* n = uiRoot->Find(path);
    return n && n->ActiveInHierarchy();
  }
  std::string TextAt(const std::string& path) const {
    engine::Node* n = uiRoot->Find(path);
    auto* t = n ? n->GetComponent<engine::Text>() : nullptr;
    return t ? t->GetText() : "<no label at " + path + ">";
  }
  static bool Owned(const std::string& look) { return ShopLook::Owned(look); }
  static std::string Worn() {
    const GameMineModel& mine = GameMineModel::Ins();
    return std::to_string(mine.CurrentRoleId) + mine.CurrentSkinId + mine.CurrentColorId;
  }
  static std::string SavedLook() {
    using K = GameLocalSave::Key;
    return GameLocalSave::GetRoleId(K::CurrentRoleId) + GameLocalSave::GetSkin(K::CurrentSkin) +
           GameLocalSave::GetRoleColor(K::CurrentRoleColor);
  }
};
