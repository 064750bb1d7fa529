/*
 * Hands each pointer event unchanged to the callback set for it. The checks matter because calling
 * an empty std::function throws.
 */
#include "game/core/UiEventListener.h"

UiEventListener* UiEventListener::Get(engine::Node* node) {
  // Callers for the same node share one listener, so assigning a callback that is already set
  // replaces the earlier one.
  if (auto* existing = node->GetComponent<UiEventListener>()) return existing;
  return node->AddComponent<UiEventListener>();
}

void UiEventListener::OnPointerDown(const engine::PointerEventData& e) {
  if (OnPointDown) OnPointDown(e);
}
void UiEventListener::OnPointerUp(const engine::PointerEventData& e) {
  if (OnPointUp) OnPointUp(e);
}
void UiEventListener::OnPointerClick(const engine::PointerEventData& e) {
  if (OnPointClick && !e.dragging) OnPointClick(e);
}
void UiEventListener::OnBeginDrag(const engine::PointerEventData& e) {
  if (OnBeginDragCall) OnBeginDragCall(e);
}
void UiEventListener::OnDrag(const engine::PointerEventData& e) {
  if (OnDragCall) OnDragCall(e);
}
void UiEventListener::OnEndDrag(const engine::PointerEventData& e) {
  if (OnEndDragCall) OnEndDragCall(e);
}
