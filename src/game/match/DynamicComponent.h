#pragma once
// DynamicComponent: adds components by their registered type name and sets their fields by name. The match
// layer builds rounds from components of the subsystems above it (the player controller, the camera
// follower, the computer runners' controllers), which it cannot link against; the component registry and
// the field description every component already has are the meeting point.
#include <string>
#include <string_view>

namespace engine {
class Component;
class Node;
}  // namespace engine

class DynamicComponent {
 public:
  /// Adds a component of the registered type `typeName` to `node`; nullptr when no such type is registered
  /// (logged as a warning once per type name).
  static engine::Component* Add(engine::Node& node, const std::string& typeName);
  /// Whether `typeName` is registered.
  static bool IsRegistered(const std::string& typeName);
  /// Sets the int field `field` of `component`; false when it has no such int field.
  static bool SetInt(engine::Component& component, std::string_view field, int value);
  /// Points the single reference field `field` (a node or a component on `target`) at `target`; false when
  /// the field does not exist or `target` lacks the wanted component.
  static bool SetRef(engine::Component& component, std::string_view field, engine::Node* target);
  /// The first component of `node` registered as `typeName` (nullptr when none).
  static engine::Component* Find(const engine::Node& node, std::string_view typeName);
};
