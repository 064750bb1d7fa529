#pragma once
// ResultText: small helpers of the round's closing windows: localised labels by child path, the mm:ss
// clock text, and reading a vector field of a component the match layer cannot link against (the player
// controller's respawn point).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {
class Component;
class Node;
}  // namespace engine

class ResultText {
 public:
  /// Sets the Text at `path` under `under` to the localised `key`; logged when the label is missing.
  static void Localise(engine::Node* under, std::string_view path, const std::string& key);
  /// Sets the Text at `path` under `under` to `text` as it is; logged when the label is missing.
  static void Set(engine::Node* under, std::string_view path, const std::string& text);
  /// Whole seconds as "mm:ss" (two digits each; minutes go past 99 as they are; negatives count as 0).
  static std::string Clock(int64_t seconds);
  /// The 3-vector field `field` of `component` (nullopt when it has none).
  static std::optional<engine::Vec3> ReadVec3(engine::Component& component, std::string_view field);
};
