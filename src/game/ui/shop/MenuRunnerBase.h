#pragma once
// MenuRunnerBase: what the menu scene's decorating runners share. The component's node holds one runner
// model per role id (children named "1000", "1001", "2000" ...); a look is shown by activating its model,
// handing that model's animator to the node's GameRoleAnimation and putting the look's skin texture on the
// model's "mat" material. RandomSkin draws a look by the menu's rules: families 1-3, role 1000 also as 1001
// or 1002, and only role 1000's first skin has colours (inside the iPhone launch window family 1 is left
// out).
#include <string>

#include "engine/core/Object.h"
#include "game/core/MonoBase.h"

class GameRoleAnimation;

class MenuRunnerBase : public MonoBase {
 public:
  int RoleId = 0;
  std::string SkinId;
  std::string ColorId;
  bool ShowDebug = false;
  engine::Handle<engine::Node> roleMode;  // the model shown

  void RandomSkin();
  void ShowRole(int id, const std::string& skin, const std::string& color);
  int CurrentRole() const { return _currentRole; }
  GameRoleAnimation* Animation() const;

  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  /// The one child name besides the role models that ShowRole leaves as it is ("" for none).
  virtual const char* KeptChild() const { return ""; }
  /// Before a new look: the figure's shown model gets speed 1 again (the running figures).
  virtual bool ResetsSpeed() const { return false; }
  virtual void AfterShow() {}

  engine::Handle<GameRoleAnimation> GameAnimation;
  int _currentRole = 1000;
};
