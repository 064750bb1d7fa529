/*
 * Keeps a list of options with one chosen index, mirrors the choice in the caption, and builds a
 * temporary list of buttons to change it. Changes through Set clamp the index, refresh the caption
 * and then notify if asked. Show creates the list under the root canvas and stores it in list_,
 * which doubles as the expanded state; Hide destroys it. The list's buttons reach back through a
 * handle to set the value and close.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const std::string& t : texts) options_.push_back({t, ""});
  RefreshShownValue();
}

void Dropdown::AddOption(OptionData option) {
  options_.push_back(std::move(option));
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  options_.clear();
  // Goes back to index 0 without running onValueChanged.
  value_ = 0;
  RefreshShownValue();
}

void Dropdown::Set(int v, bool notify) {
  // With three options, 7 becomes 2 and -1 becomes 0; if that is already the value, nothing runs.
  const int clamped = options_.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options_.size()) - 1);
  if (clamped == value_) return;
  value_ = clamped;
  RefreshShownValue();
  if (notify) onValueChanged.Invoke(value_);
}

void Dropdown::RefreshShownValue() {
  const OptionData* o = options_.empty() ? nullptr : &options_[static_cast<size_t>(value_)];
  if (Text* t = captionText.Get()) t->text = o ? o->text : std::string();
  if (Image* i = captionImage.Get()) {
    i->sprite = o ? o->image : std::string();
    // An option without a sprite path switches the image off until one with a path is shown.
    i->SetEnabled(!i->sprite.empty());
  }
}

bool Dropdown::IsExpanded() const {
  return static_cast<bool>(list_);
}

void Dropdown::Show() {
  if (IsExpanded() || options_.empty() || !IsActiveAndEnabled() || !IsInteractable()) return;
  Canvas* canvas = RectTransform::Of(*GetNode()).RootCanvas();
  if (!canvas) return;
  Node& root = *canvas->GetNode();
  // The list goes on top of the canvas, so later siblings of the dropdown cannot cover it; a transparent
  // full-screen blocker under it closes the list when the player taps elsewhere.
  Node* list = root.CreateChild(GetNode()->Name() + " List");
  RectTransform& listRect = RectTransform::Of(*list);
  // With both anchors at one point, sizeDelta is the full size, here the whole canvas.
  listRect.anchorMin = listRect.anchorMax = Vec2(0.5f);
  listRect.sizeDelta = canvas->Size();

  Node* blocker = list->CreateChild("Blocker");
  RectTransform& blockerRect = RectTransform::Of(*blocker);
  blockerRect.anchorMin = Vec2(0);
  blockerRect.anchorMax = Vec2(1);
  blockerRect.sizeDelta = Vec2(0);
  blocker->AddComponent<Image>()->color = Color(0, 0, 0, 0);
  // The list hangs under the canvas, not under this dropdown, so its listeners hold a handle that
  // can go empty instead of a raw this.
  Handle<Dropdown> self(this);
  blocker->AddComponent<Button>()->onClick.AddListener([self] {
    if (self) self->Hide();
  });

  // Items hang below the dropdown's bottom edge, as wide and as tall as the dropdown.
  const UiGeometry own = RectTransform::GeometryOf(*GetNode());
  const UiGeometry parentSpace = RectTransform::GeometryOf(*list);
  // The corners pass through screen space because the dropdown may sit under other parents and
  // scales than the list. Corner 0 is bottom left, 1 top left and 3 bottom right.
  const auto corners = own.ScreenCorners();
  Vec2 bottomLeft, bottomRight, topLeft;
  if (!parentSpace.ScreenToLocal(corners[0], bottomLeft) ||
      !parentSpace.ScreenToLocal(corners[3], bottomRight) || !parentSpace.ScreenToLocal(corners[1], topLeft))
    return;
  const float width = bottomRight.x - bottomLeft.x, height = topLeft.y - bottomLeft.y;
  for (size_t i = 0; i < options_.size(); ++i) {
    Node* item = list->CreateChild("Item " + std::to_string(i) + ": " + options_[i].text);
    RectTransform& r = RectTransform::Of(*item);
    r.pivot = Vec2(0, 1);
    r.sizeDelta = Vec2(width, height);
    // The pivot is the item's top left, so with a height of 30, item 2 starts 60 below the
    // dropdown's bottom edge.
    r.SetAnchoredPosition(bottomLeft - Vec2(0, height * static_cast<float>(i)));
    item->AddComponent<Image>()->color =
        i == static_cast<size_t>(value_) ? Color(0.85f, 0.9f, 1, 1) : Color(1);
    const int index = static_cast<int>(i);
    item->AddComponent<Button>()->onClick.AddListener([self, index] {
      if (!self) return;
      self->SetValue(index);
      self->Hide();
    });
    Node* label = item->CreateChild("Item Label");
    RectTransform& lr = RectTransform::Of(*label);
    lr.anchorMin = Vec2(0);
    lr.anchorMax = Vec2(1);
    lr.sizeDelta = Vec2(-20, 0);
    Text* t = label->AddComponent<Text>();
    t->text = options_[i].text;
    t->alignment = TextAnchor::MiddleLeft;
    t->raycastTarget = false;
    if (Text* caption = captionText.Get()) {
      t->fontSize = caption->fontSize;
      t->font = caption->font;
      t->color = caption->color;
    }
  }
  list_ = Handle<Node>(list);
}

void Dropdown::Hide() {
  if (Node* list = list_.Get()) {
    list->SetActive(false);
    Node::Destroy(list);
  }
  list_.Reset();
}

void Dropdown::OnPointerClick(const PointerEventData&) {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  if (IsExpanded())
    Hide();
  else
    Show();
}

void Dropdown::Awake() {
  Selectable::Awake();
  value_ = options_.empty() ? 0 : std::clamp(value_, 0, static_cast<int>(options_.size()) - 1);
  RefreshShownValue();
}

void Dropdown::OnDisable() {
  // The list is not a child of this node, so switching the dropdown off would otherwise leave it
  // on screen.
  Hide();
  Selectable::OnDisable();
}

void Dropdown::VisitFields(FieldVisitor& v) {
  Selectable::VisitFields(v);
  v.Visit("captionText", captionText);
  v.Visit("captionImage", captionImage);
  std::vector<std::string> texts;
  for (const OptionData& o : options_) texts.push_back(o.text);
  v.Visit("options", texts);
  // Just the texts are visited, so resizing in place keeps the images of the options that remain;
  // added options start without one.
  options_.resize(texts.size());
  for (size_t i = 0; i < texts.size(); ++i) options_[i].text = texts[i];
  v.Visit("value", value_);
  // Before Awake the value stays as loaded, since Awake does the clamping.
  if (IsAwake()) {
    value_ = options_.empty() ? 0 : std::clamp(value_, 0, static_cast<int>(options_.size()) - 1);
    RefreshShownValue();
  }
}

}  // namespace engine
