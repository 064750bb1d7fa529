#include "engine/ui/UiRoles.h"

#include <cstddef>
#include <typeinfo>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
template <class T>
uint32_t If(const Component& c, uint32_t role) {
  return dynamic_cast<const T*>(&c) ? role : 0u;
}

uint32_t Compute(const Component& c) {
  return If<RectTransform>(c, UiRoles::kRectTransform) | If<Canvas>(c, UiRoles::kCanvas) |
         If<CanvasGroup>(c, UiRoles::kCanvasGroup) | If<Graphic>(c, UiRoles::kGraphic) |
         If<Selectable>(c, UiRoles::kSelectable) | If<Mask>(c, UiRoles::kMask) |
         If<RectMask2D>(c, UiRoles::kRectMask2D) | If<LayoutGroup>(c, UiRoles::kLayoutGroup) |
         If<LayoutElement>(c, UiRoles::kLayoutElement) |
         If<ContentSizeFitter>(c, UiRoles::kContentSizeFitter) | If<Text>(c, UiRoles::kText) |
         If<IPointerDownHandler>(c, UiRoles::kPointerDown) | If<IPointerUpHandler>(c, UiRoles::kPointerUp) |
         If<IPointerClickHandler>(c, UiRoles::kPointerClick) | If<IBeginDragHandler>(c, UiRoles::kBeginDrag) |
         If<IDragHandler>(c, UiRoles::kDrag) | If<IEndDragHandler>(c, UiRoles::kEndDrag) |
         If<IScrollHandler>(c, UiRoles::kScroll);
}
}  // namespace

uint32_t UiRoles::Of(const Component& c) {
  // Asked for every component of every shown widget in each layout pass and draw: a small open-addressed
  // table on the type's identity answers without hashing into buckets. A project has far fewer component
  // types than slots; should it ever fill up, the rest are worked out each time.
  struct Slot {
    const std::type_info* type = nullptr;
    uint32_t roles = 0;
  };
  constexpr size_t kSlots = 512;
  static Slot table[kSlots];
  const std::type_info* type = &typeid(c);
  size_t i = (reinterpret_cast<uintptr_t>(type) >> 4) % kSlots;
  for (size_t probes = 0; probes < kSlots; ++probes, i = (i + 1) % kSlots) {
    Slot& slot = table[i];
    if (slot.type == type) return slot.roles;
    if (!slot.type) {
      slot.roles = Compute(c);
      slot.type = type;
      return slot.roles;
    }
  }
  return Compute(c);
}

}  // namespace engine
