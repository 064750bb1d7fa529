#include "game/core/ViewBase.h"

#include "engine/core/Node.h"

void ViewBase::CloseView() {
  GetNode()->SetActive(false);
  engine::Node::Destroy(GetNode());
}
