#pragma once
// UiEventListener: forwards the pointer events of its UI element to optional callbacks. A click that ends
// a drag reaches OnPointUp and OnEndDragCall but not OnPointClick.
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Node.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerHandlers.h"

using UiCallBack = std::function<void(const engine::PointerEventData&)>;

class UiEventListener : public engine::Behaviour,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler,
                        public engine::IPointerClickHandler,
                        public engine::IBeginDragHandler,
                        public engine::IDragHandler,
                        public engine::IEndDragHandler {
 public:
  UiCallBack OnPointDown;
  UiCallBack OnPointUp;
  UiCallBack OnDragCall;
  UiCallBack OnBeginDragCall;
  UiCallBack OnEndDragCall;
  UiCallBack OnPointClick;

  /// The listener already on `node`, or a new one added to it.
  static UiEventListener* Get(engine::Node* node);

  void OnPointerDown(const engine::PointerEventData& e) override;
  void OnPointerUp(const engine::PointerEventData& e) override;
  void OnPointerClick(const engine::PointerEventData& e) override;
  void OnBeginDrag(const engine::PointerEventData& e) override;
  void OnDrag(const engine::PointerEventData& e) override;
  void OnEndDrag(const engine::PointerEventData& e) override;
};
