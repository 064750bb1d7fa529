#pragma once
// FieldVisitor: one description of a component's public fields, shared by the template loader (writes
// them), the console's dump (reads them) and tools. A component lists its fields once:
//
//   void VisitFields(FieldVisitor& v) override {
//     Base::VisitFields(v);
//     v.Visit("Speed", Speed);          // bool, int, float, string, Vec2/3/4, Color, enums, vectors
//     v.Visit("Target", Target);        // Handle<Node> or Handle<SomeComponent>: a path in the template
//   }
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Node;

/// A reference field (single or list) to nodes or to components of one type.
struct RefSlot {
  bool isList = false;
  /// "Node" or the component type's C++ name, for messages.
  std::string targetType;
  /// Appends (list) or assigns (single) the reference resolved to `node`; false when the node does not carry
  /// the wanted component. nullptr clears a single reference.
  std::function<bool(Node* node)> assign;
  /// Current targets' nodes (gone ones are left out).
  std::function<std::vector<Node*>()> current;
  std::function<void()> clear;
};

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  virtual void Visit(std::string_view name, bool& value) = 0;
  virtual void Visit(std::string_view name, int& value) = 0;
  virtual void Visit(std::string_view name, float& value) = 0;
  virtual void Visit(std::string_view name, std::string& value) = 0;
  virtual void Visit(std::string_view name, Vec2& value) = 0;
  virtual void Visit(std::string_view name, Vec3& value) = 0;
  virtual void Visit(std::string_view name, Vec4& value) = 0;
  virtual void Visit(std::string_view name, std::vector<int>& value) = 0;
  virtual void Visit(std::string_view name, std::vector<float>& value) = 0;
  virtual void Visit(std::string_view name, std::vector<std::string>& value) = 0;
  virtual void Visit(std::string_view name, std::vector<Vec3>& value) = 0;
  virtual void VisitRef(std::string_view name, RefSlot& slot) = 0;

  template <class E>
  requires std::is_enum_v<E>
  void Visit(std::string_view name, E& value) {
    int i = static_cast<int>(value);
    Visit(name, i);
    value = static_cast<E>(i);
  }
  void Visit(std::string_view name, Quat& value) {
    Vec3 e = QuatToEuler(value);
    Visit(name, e);
    value = EulerToQuat(e);
  }
  template <class T>
  void Visit(std::string_view name, Handle<T>& ref);
  template <class T>
  void Visit(std::string_view name, std::vector<Handle<T>>& refs);
};

}  // namespace engine

#include "engine/core/Node.h"

namespace engine {

namespace detail {
template <class T>
T* Resolve(Node* node) {
  if constexpr (std::is_same_v<T, Node>)
    return node;
  else
    return node ? node->GetComponent<T>() : nullptr;
}
template <class T>
Node* NodeOf(T* target) {
  if constexpr (std::is_same_v<T, Node>)
    return target;
  else
    return target ? target->GetNode() : nullptr;
}
}  // namespace detail

template <class T>
void FieldVisitor::Visit(std::string_view name, Handle<T>& ref) {
  RefSlot slot;
  slot.targetType = std::is_same_v<T, Node> ? "Node" : typeid(T).name();
  slot.assign = [&ref](Node* node) {
    if (!node) {
      ref.Reset();
      return true;
    }
    T* t = detail::Resolve<T>(node);
    if (!t) return false;
    ref = Handle<T>(t);
    return true;
  };
  slot.current = [&ref]() {
    std::vector<Node*> out;
    if (T* t = ref.Get()) out.push_back(detail::NodeOf(t));
    return out;
  };
  slot.clear = [&ref]() { ref.Reset(); };
  VisitRef(name, slot);
}

template <class T>
void FieldVisitor::Visit(std::string_view name, std::vector<Handle<T>>& refs) {
  RefSlot slot;
  slot.isList = true;
  slot.targetType = std::is_same_v<T, Node> ? "Node" : typeid(T).name();
  slot.assign = [&refs](Node* node) {
    T* t = detail::Resolve<T>(node);
    if (!t && node) return false;
    refs.push_back(Handle<T>(t));
    return true;
  };
  slot.current = [&refs]() {
    std::vector<Node*> out;
    for (auto& r : refs)
      if (T* t = r.Get()) out.push_back(detail::NodeOf(t));
    return out;
  };
  slot.clear = [&refs]() { refs.clear(); };
  VisitRef(name, slot);
}

}  // namespace engine
