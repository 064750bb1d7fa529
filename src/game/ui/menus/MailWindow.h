#pragma once
// MailWindow: system mail and friends' mail, one page per tab toggle. The game is offline, so both
// mailboxes stay empty; each page shows exactly while its tab is on.
#include <map>
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/core/ViewBase.h"

class MailWindow : public ViewBase {
 public:
  engine::Handle<engine::Toggle> _systeam;
  engine::Handle<engine::Toggle> _friends;
  engine::Handle<engine::Button> ColseBtn;
  std::map<std::string, std::string> SysteamMail;
  std::map<std::string, std::string> FirendsMail;
  engine::Handle<engine::Node> SysDisplay_;
  engine::Handle<engine::Node> FriDiplay_;

  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  void Update() override;
};
