#pragma once
// GameStoreSkinItem: one look for sale on a store panel. Its node name is the look's appearance id; it
// shows the look's price, hides itself once the look is owned, and (with SendMsg) opens the store's detail
// panel for it. Role items (Role) also answer "OnStoreFlyTo", the store's way to lead from a skin to the
// role it needs.
#include <string>

#include "engine/core/Object.h"
#include "game/core/UiButton.h"
#include "game/core/ViewBase.h"

struct SkinData;

class GameStoreSkinItem : public ViewBase {
 public:
  bool Role = false;     // sells a role; answers "OnStoreFlyTo"
  bool SendMsg = false;  // clicks open the detail panel

  const std::string& RoleIdText() const { return _roleId; }
  void OnClick();
  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  void OnSkinBought(const MsgArgs&);
  void OnStoreFlyTo(const MsgArgs& args);
  const SkinData& Look() const;

  engine::Handle<UiButton> _btn;
  std::string _roleId, _skinId, _colorId;
};
