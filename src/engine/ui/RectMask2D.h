#pragma once
// RectMask2D: clips the node's subtree (and its own graphic) to the node's rect, without a stencil graphic.
#include "engine/core/Component.h"

namespace engine {

class RectMask2D final : public Component {};

}  // namespace engine
