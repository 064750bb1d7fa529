#pragma once
// PopWindowItem: one stage's row in PopWindos (Id set in the template): the stage's name, and its
// progress, done mark or expired mark. A later stage shows no progress while the one before it still runs.
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/MonoBase.h"

class PopWindowItem : public MonoBase {
 public:
  int Id = 0;  // the stage index

  void Refresh();
  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;

 private:
  void OnUpdate(const MsgArgs&) { Refresh(); }

  engine::Handle<engine::Text> _nameText;
  engine::Handle<engine::Node> _okObj;
  engine::Handle<engine::Slider> _slider;
  engine::Handle<engine::Node> _lateObj;
};
