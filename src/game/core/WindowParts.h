#pragma once
// WindowParts: a window's widgets found by their child paths when the window is created. A missing node or
// widget is a broken template, named with the window's node, the path and what was wanted: Get logs it and
// leaves the field empty (the rest of the window still works), Require throws (for parts without which the
// component cannot do anything, such as a level card's looks).
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/Node.h"
#include "engine/ui/Text.h"

class WindowParts {
 public:
  /// The node at `path` under `under` (nullptr, logged, when there is none).
  static engine::Node* Node(const engine::Node* under, std::string_view path);
  /// The component T on the node at `path` under `under` (nullptr, logged, when node or component is
  /// missing).
  template <class T>
  static T* Get(const engine::Node* under, std::string_view path) {
    engine::Node* n = Node(under, path);
    T* c = n ? n->GetComponent<T>() : nullptr;
    if (n && !c) Missing(n, "", Wanted<T>());
    return c;
  }

  /// Like Node and Get, but a missing part throws std::runtime_error with the same message.
  static engine::Node* RequireNode(const engine::Node* under, std::string_view path);
  template <class T>
  static T* Require(const engine::Node* under, std::string_view path) {
    engine::Node* n = RequireNode(under, path);
    T* c = n->GetComponent<T>();
    if (!c) throw std::runtime_error(Message(n, "", Wanted<T>()));
    return c;
  }

  /// Writes a label that may be missing.
  static void SetText(const engine::Handle<engine::Text>& label, std::string text);
  /// Shows or hides a node that may be missing.
  static void Show(const engine::Handle<engine::Node>& node, bool on);

 private:
  template <class T>
  static std::string_view Wanted() {
    // A readable kind for the log line, from the compiler's name of the type.
    std::string_view name = __PRETTY_FUNCTION__;
    const auto at = name.find("T = ");
    if (at == std::string_view::npos) return "component";
    name.remove_prefix(at + 4);
    return name.substr(0, name.find_first_of(";]"));
  }
  static std::string Message(const engine::Node* under, std::string_view path, std::string_view wanted);
  static void Missing(const engine::Node* under, std::string_view path, std::string_view wanted);
};
