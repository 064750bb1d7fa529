/*
 * Gives windows three ways to close, at once, after a fade or through the back action, and in this
 * base class each of them ends in the virtual CloseView.
 */
#include "game/core/ViewBase.h"

#include "engine/core/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"

void ViewBase::CloseView() {
  GetNode()->SetActive(false);
  engine::Node::Destroy(GetNode());
}

bool ViewBase::OnBack() {
  CloseView();
  return true;
}

ViewBase* ViewBase::BackTopmost(engine::Node* uiRoot) {
  if (!uiRoot) return nullptr;
  // The test comes before the decrement, so the unsigned index stops at 0 and a root without
  // children skips the loop.
  for (size_t i = uiRoot->ChildCount(); i-- > 0;) {
    engine::Node* child = uiRoot->Child(i);
    if (!child->ActiveInHierarchy() || child->IsDestroying()) continue;
    ViewBase* view = child->GetComponent<ViewBase>();
    if (view && view->IsActiveAndEnabled() && view->OnBack()) return view;
  }
  return nullptr;
}

void ViewBase::FadeOutThenClose(engine::CanvasGroup* group, float seconds) {
  if (!group) {
    CloseView();
    return;
  }
  // The window may be destroyed during the fade; the handle then yields null and nothing is
  // closed.
  const engine::Handle<ViewBase> self(this);
  engine::Tweens::Fade(group, 0.0f, seconds).OnComplete([self] {
    if (ViewBase* view = self.Get()) view->CloseView();
  });
}
