#pragma once
// UiRoles: which UI roles a component plays (RectTransform, Graphic, pointer handler, ...), worked out once
// per component type and cached, so the per-frame walks (draw list, layout, hit test) need no repeated
// dynamic_casts. Main thread only, like the rest of the scene.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Node.h"

namespace engine {

class UiRoles {
 public:
  enum : uint32_t {
    kRectTransform = 1u << 0,
    kCanvas = 1u << 1,
    kCanvasGroup = 1u << 2,
    kGraphic = 1u << 3,
    kSelectable = 1u << 4,
    kMask = 1u << 5,
    kRectMask2D = 1u << 6,
    kLayoutGroup = 1u << 7,
    kLayoutElement = 1u << 8,
    kContentSizeFitter = 1u << 9,
    kText = 1u << 10,
    kPointerDown = 1u << 11,
    kPointerUp = 1u << 12,
    kPointerClick = 1u << 13,
    kBeginDrag = 1u << 14,
    kDrag = 1u << 15,
    kEndDrag = 1u << 16,
    kScroll = 1u << 17,
  };

  /// Roles of the component's dynamic type.
  static uint32_t Of(const Component& c);

  /// First live component on `node` with `role`, as T (T must be the class that `role` stands for, or a
  /// base of it derived from Component).
  template <class T>
  static T* First(const Node& node, uint32_t role) {
    for (size_t i = 0; i < node.ComponentCount(); ++i) {
      Component* c = node.ComponentAt(i);
      if (!c->IsRemoved() && (Of(*c) & role)) return static_cast<T*>(c);
    }
    return nullptr;
  }
};

}  // namespace engine
