#pragma once
// PopShwContor: the 3D preview of a look on the scene node "PopShowRoot/PopShow" (one child model per role
// id, named with it). On "OnLoadPopWindow" it shows the look of watch-advert stage ConfigId; the seven-day
// window shows its day-7 look through ShowRole.
#include <string>

#include "engine/core/Object.h"
#include "game/core/MonoBase.h"

class GameRoleAnimation;

class PopShwContor : public MonoBase {
 public:
  int ConfigId = 0;  // the watch-advert stage whose look is shown (set in the scene)
  engine::Handle<GameRoleAnimation> GameAnimation;

  /// Shows the child model named `id` (hiding the others) wearing skin and colour.
  void ShowRole(int id, const std::string& skin, const std::string& color);
  int RoleId() const { return _roleId; }
  const std::string& SkinId() const { return _skinId; }
  const std::string& ColorId() const { return _colorId; }

  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;

 private:
  void OnLoadPopWindow(const MsgArgs&);

  int _roleId = 0;
  std::string _skinId;
  std::string _colorId;
};
