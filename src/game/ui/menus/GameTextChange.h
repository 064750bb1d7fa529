#pragma once
// GameTextChange: makes a static label follow the language setting. The label's template text is its
// localisation key (simplified Chinese); on every "OnChangeLanguage" the label is rendered again in the
// newly stored language. A label whose text its window sets at run time is marked Special: its source is
// then whatever the window last wrote, not the template text.
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/core/ViewBase.h"

class GameTextChange : public ViewBase {
 public:
  /// Set in the template: the window writes this label's text itself.
  bool Special = false;

  /// Renders the label for language `val` (0 simplified Chinese, 1 traditional Chinese, 2 English).
  void SetLanguage(int val);

  /// Writes the key `key` into `label`: a label that follows the language gets the key and renders it at
  /// once in the stored language (so a later switch renders it from the key again); a plain label gets
  /// the localised text. A missing label is skipped.
  static void ShowKey(const engine::Handle<engine::Text>& label, const std::string& key);

  /// The template text (the localisation key), captured when the label is first rendered.
  const std::string& OriginStr() const { return _originStr; }

  void VisitFields(engine::FieldVisitor& v) override;
  /// A label is not a window: the back action passes through it.
  bool OnBack() override { return false; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;

 private:
  void OnChangeLanguage(const MsgArgs& args);
  /// The text the label is rendered from: the template key, or for a Special label the window's last text.
  const std::string& Source();

  engine::Handle<engine::Text> _text;
  std::string _originStr;
  bool _init = false;
  bool captured_ = false;
  // What this component last wrote: a different current text means the window replaced it.
  std::string rendered_;
  std::string specialSource_;
};
