#pragma once
// BlobShadow: a soft dark disc on the ground under its node (the runners' shadow). The ground height comes
// from the render system's ground probe (the game can plug a physics ray cast in); without a probe the disc
// lies at the node's own height plus `groundOffset`. It shrinks and fades as the node rises above the ground.
#include "engine/core/Component.h"

namespace engine {

class BlobShadow : public Component {
 public:
  ~BlobShadow() override;

  /// Disc radius in metres at ground contact.
  float radius = 0.55f;
  /// Darkness 0..1 at ground contact.
  float opacity = 0.6f;
  /// Metres added to the node's height when no probe answers.
  float groundOffset = 0.0f;
  /// Height above the ground (metres) at which the shadow has faded out.
  float fadeHeight = 6.0f;

  void VisitFields(FieldVisitor& visitor) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
