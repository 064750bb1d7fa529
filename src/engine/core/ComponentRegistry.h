#pragma once
// ComponentRegistry: component types by name, so templates can name them ("type": "BoxCollider") and the
// console can list them. Each subsystem registers its types once from its Register...Components() function.
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

class Component;

class ComponentRegistry {
 public:
  struct TypeInfo {
    std::string name;
    std::type_index type;
    std::function<std::unique_ptr<Component>()> create;
    /// Constructs a fresh one in storage that held one of this type (allocated by `create`); the
    /// component is at the start of its storage for every registered type (see Register).
    Component* (*constructAt)(void* storage) = nullptr;
  };

  template <class T>
  static void Register(std::string name) {
    Add(TypeInfo{std::move(name), std::type_index(typeid(T)),
                 [] { return std::unique_ptr<Component>(new T()); },
                 [](void* storage) -> Component* { return new (storage) T(); }});
  }
  /// Registering the same name twice with another type is a programming error (throws).
  static void Add(TypeInfo info);
  static const TypeInfo* Find(const std::string& name);
  static const TypeInfo* Find(std::type_index type);
  static std::vector<std::string> Names();
};

}  // namespace engine
