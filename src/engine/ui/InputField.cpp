/*
 * Holds an edited UTF-8 string and keeps it within the code point limit. Typing and Backspace
 * build a new string and pass it through SetText to Set, which cuts it, refreshes the label and
 * then raises onValueChanged. Focus gates both edits, and losing it raises onEndEdit.
 */
#include "engine/ui/InputField.h"

#include "engine/core/FieldVisitor.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
bool IsContinuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

// Byte length of the first `limit` code points of `s`.
size_t PrefixBytes(const std::string& s, int limit) {
  size_t i = 0;
  int count = 0;
  while (i < s.size()) {
    if (!IsContinuation(static_cast<unsigned char>(s[i]))) {
      // Stopping at the next lead byte keeps the previous code point whole: "aéb" with limit 2
      // gives 3, as é takes two bytes.
      if (count == limit) return i;
      ++count;
    }
    ++i;
  }
  return s.size();
}
}  // namespace

void InputField::Set(const std::string& text, bool notify) {
  std::string cut = characterLimit > 0 ? text.substr(0, PrefixBytes(text, characterLimit)) : text;
  // Compared after the cut, so typing into a full field raises no event.
  if (cut == text_) return;
  text_ = std::move(cut);
  UpdateLabel();
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::UpdateLabel() {
  if (Text* t = textComponent.Get()) t->text = text_;
  if (Graphic* p = placeholder.Get()) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
  if (IsActiveAndEnabled() && IsInteractable()) focused_ = true;
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the event, so a listener that deactivates the field again does not raise
  // onEndEdit twice.
  focused_ = false;
  onEndEdit.Invoke(text_);
}

void InputField::AppendText(const std::string& utf8) {
  if (!focused_ || readOnly) return;
  SetText(text_ + utf8);
}

void InputField::Backspace() {
  if (!focused_ || readOnly || text_.empty()) return;
  // Steps back to a lead byte: "aé" is 3 bytes, end goes 2 to 1, leaving "a".
  size_t end = text_.size() - 1;
  while (end > 0 && IsContinuation(static_cast<unsigned char>(text_[end]))) --end;
  SetText(text_.substr(0, end));
}

void InputField::OnPointerClick(const PointerEventData&) {
  ActivateInputField();
}

void InputField::Awake() {
  Selectable::Awake();
  if (characterLimit > 0) text_ = text_.substr(0, PrefixBytes(text_, characterLimit));
  UpdateLabel();
}

void InputField::OnDisable() {
  DeactivateInputField();
  Selectable::OnDisable();
}

void InputField::VisitFields(FieldVisitor& v) {
  Selectable::VisitFields(v);
  v.Visit("textComponent", textComponent);
  v.Visit("placeholder", placeholder);
  v.Visit("characterLimit", characterLimit);
  v.Visit("readOnly", readOnly);
  v.Visit("text", text_);
  if (IsAwake()) UpdateLabel();
}

}  // namespace engine
