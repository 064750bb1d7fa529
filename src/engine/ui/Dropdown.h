#pragma once
// Dropdown: a choice among text options. `value` is the chosen index; the caption label shows its text.
// A click opens the option list (IsExpanded): a generated child "Dropdown List" of one button per option
// below the dropdown; choosing one sets the value and closes the list.
#include <string>
#include <vector>

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Image;
class Node;
class Text;

class Dropdown final : public Selectable, public IPointerClickHandler {
 public:
  struct OptionData {
    std::string text;
    std::string image;  // sprite path, may be empty
  };

  Handle<Text> captionText;
  Handle<Image> captionImage;
  UiEvent<int> onValueChanged;

  const std::vector<OptionData>& Options() const { return options_; }
  void AddOptions(const std::vector<std::string>& texts);
  void AddOption(OptionData option);
  void ClearOptions();

  int Value() const { return value_; }
  /// Clamped to the options (0 when there are none); listeners run when the value changes.
  void SetValue(int v) { Set(v, true); }
  void SetValueWithoutNotify(int v) { Set(v, false); }
  /// Caption text and image from the current option.
  void RefreshShownValue();

  bool IsExpanded() const;
  void Show();
  void Hide();

  void OnPointerClick(const PointerEventData& e) override;

  void VisitFields(FieldVisitor& v) override;

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  void Set(int v, bool notify);

  std::vector<OptionData> options_;
  int value_ = 0;
  Handle<Node> list_;
};

}  // namespace engine
