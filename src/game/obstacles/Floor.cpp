/*
 * Applies the three angle fields once in Start, replacing whatever rotation the node had before.
 */
#include "game/obstacles/Floor.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Node.h"

void Floor::VisitFields(engine::FieldVisitor& v) {
  MonoBase::VisitFields(v);
  v.Visit("RX", RX);
  v.Visit("RY", RY);
  v.Visit("RZ", RZ);
}

void Floor::Start() {
  GetTransform().SetEulerAngles(engine::Vec3(RX, RY, RZ));
}
