#include "game/core/ViewBase.h"

#include "engine/core/Node.h"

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
  for (size_t i = uiRoot->ChildCount(); i-- > 0;) {
    engine::Node* child = uiRoot->Child(i);
    if (!child->ActiveInHierarchy() || child->IsDestroying()) continue;
    ViewBase* view = child->GetComponent<ViewBase>();
    if (view && view->IsActiveAndEnabled() && view->OnBack()) return view;
  }
  return nullptr;
}
