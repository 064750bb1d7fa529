#pragma once
// InputField: an editable single-line text. The text is UTF-8; characterLimit (0 = none) counts code
// points. textComponent shows the text, placeholder shows while it is empty. A click focuses the field; the
// platform then feeds typed text with AppendText / Backspace, and DeactivateInputField ends the edit.
#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Graphic;
class Text;

class InputField final : public Selectable, public IPointerClickHandler {
 public:
  Handle<Text> textComponent;
  Handle<Graphic> placeholder;
  int characterLimit = 0;
  bool readOnly = false;
  UiEvent<const std::string&> onValueChanged;
  UiEvent<const std::string&> onEndEdit;

  const std::string& GetText() const { return text_; }
  /// Cut to characterLimit (whole code points); runs onValueChanged when the text changes.
  void SetText(const std::string& text) { Set(text, true); }
  void SetTextWithoutNotify(const std::string& text) { Set(text, false); }

  bool IsFocused() const { return focused_; }
  void ActivateInputField();
  /// Ends the edit: runs onEndEdit with the text when the field was focused.
  void DeactivateInputField();
  /// Typing while focused and not read-only (ignored otherwise).
  void AppendText(const std::string& utf8);
  void Backspace();

  void OnPointerClick(const PointerEventData& e) override;

  void VisitFields(FieldVisitor& v) override;

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  void Set(const std::string& text, bool notify);
  void UpdateLabel();

  std::string text_;
  bool focused_ = false;
};

}  // namespace engine
