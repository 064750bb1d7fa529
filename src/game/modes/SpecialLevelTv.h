#pragma once
// SpecialLevelTv: the screen over a memory grid. Dark while the runners choose; it shows the sub-round's
// answer picture when the answer is given.
#include "engine/core/Node.h"
#include "game/core/MonoBase.h"

namespace engine {
class MeshRenderer;
}

class SpecialLevelTv : public MonoBase {
 public:
  bool Showing() const;

  void OnNewRound(const MsgArgs& args);
  void OnShowResult(const MsgArgs& args);

 protected:
  void Awake() override;

 private:
  engine::Handle<engine::MeshRenderer> _spriteRenderer;
};
