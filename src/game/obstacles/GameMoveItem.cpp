/*
 * Builds one endless tween sequence that shows the item at StartPos, slides it to EndPos, hides it
 * and waits Interval seconds.
 */
#include "game/obstacles/GameMoveItem.h"

#include "engine/core/FieldVisitor.h"
#include "engine/tween/Tweens.h"
#include "game/obstacles/ObstacleTween.h"

void GameMoveItem::VisitFields(engine::FieldVisitor& v) {
  MonoBase::VisitFields(v);
  v.Visit("StartPos", StartPos);
  v.Visit("EndPos", EndPos);
  v.Visit("Time", Time);
  v.Visit("Delay", Delay);
  v.Visit("Interval", Interval);
}

void GameMoveItem::Start() {
  engine::Node* node = GetNode();
  // The item stays hidden until the first callback of the sequence shows it.
  node->SetActive(false);
  engine::Handle<engine::Node> self(node);
  _queue = engine::Tweens::NewSequence(GetScene());
  _queue
      .AppendCallback([self, this] {
        // The handle is checked before StartPos is read through this, so a destroyed node is not
        // touched.
        if (engine::Node* n = self.Get()) {
          n->GetTransform().SetLocalPosition(StartPos);
          n->SetActive(true);
        }
      })
      .Append(ObstacleTween::LocalMove(node, EndPos, Time))
      .AppendCallback([self] {
        if (engine::Node* n = self.Get()) n->SetActive(false);
      })
      .AppendInterval(Interval)
      .SetDelay(Delay)
      .SetLoops(-1)
      .SetLink(node);
}

void GameMoveItem::OnDestroy() {
  // The sequence loops forever, so it is ended here together with its component.
  _queue.Kill();
  MonoBase::OnDestroy();
}
