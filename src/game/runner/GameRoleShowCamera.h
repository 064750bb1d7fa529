#pragma once
// GameRoleShowCamera: the look of a runner model, on every runner and on the menu display stages. Its node
// holds one model child per role id, named with the id in decimal ("1000", "1001", "2000" ...); ShowRole
// activates the child of the role shown, hands that model's animator to GameAnimation and puts the skin
// texture "Texture/Skins/<role>/<role><skin><colour>" (colour "000": without the colour part) on the model's
// "mat" material. Display stages with _auto cycle idle animations, one step every Interval seconds.
#include <string>

#include "engine/core/Object.h"
#include "game/core/MonoBase.h"

class GameRoleAnimation;

class GameRoleShowCamera : public MonoBase {
 public:
  float Interval = 4.0f;  // seconds until the next idle step
  bool NoMsg = false;     // ignore OnChangeRole and OnChangeRoleCache
  int RoleId = 0;
  std::string SkinId;
  std::string ColorId;
  engine::Handle<GameRoleAnimation> GameAnimation;
  bool Random = false;  // do not show the profile's look at creation

  void ShowRole(int id, const std::string& skin, const std::string& color);
  /// The same call, as the computer runners name it.
  void SetId(int roleId, const std::string& skinId, const std::string& colorId) {
    ShowRole(roleId, skinId, colorId);
  }
  void ShowDefault(bool autoCycle);
  void RandomSkin();

  /// The texture path of a look ("Texture/Skins/1000/1000001002"; colour "000" leaves the colour out).
  static std::string TexturePath(int id, const std::string& skin, const std::string& color);

  int CurrentRole() const { return _currentRole; }
  bool AutoCycle() const { return _auto; }
  int IdleIndex() const { return _index; }

  void OnChangeRole(const MsgArgs& args);
  void OnChangeRoleCache(const MsgArgs& args);
  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void StepIdle();

  bool _auto = false;
  int _currentRole = 1000;
  int _index = 0;
};
