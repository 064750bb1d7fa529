/*
 * Looks up window parts by path and words the complaint about a missing one, which Node and Get
 * log and RequireNode and Require throw, while SetText and Show skip empty handles.
 */
#include "game/core/WindowParts.h"

#include "engine/core/Log.h"

engine::Node* WindowParts::Node(const engine::Node* under, std::string_view path) {
  engine::Node* n = under ? under->Find(path) : nullptr;
  if (!n) Missing(under, path, "node");
  return n;
}

engine::Node* WindowParts::RequireNode(const engine::Node* under, std::string_view path) {
  engine::Node* n = under ? under->Find(path) : nullptr;
  if (!n) throw std::runtime_error(Message(under, path, "node"));
  return n;
}

// An empty path means the node was found but lacks the component, so the text points at `under`
// itself. A null `under` is reported as "(no window)".
std::string WindowParts::Message(const engine::Node* under, std::string_view path, std::string_view wanted) {
  const std::string where = under ? under->Path() : std::string("(no window)");
  if (path.empty()) return where + ": the template lacks a " + std::string(wanted) + " here";
  return where + ": the template has no " + std::string(wanted) + " at \"" + std::string(path) + "\"";
}

void WindowParts::Missing(const engine::Node* under, std::string_view path, std::string_view wanted) {
  // The message is passed as an argument, so braces in a path are not read as format fields.
  engine::Log::Error("{}", Message(under, path, wanted));
}

void WindowParts::SetText(const engine::Handle<engine::Text>& label, std::string text) {
  if (engine::Text* t = label.Get()) t->SetText(std::move(text));
}

void WindowParts::Show(const engine::Handle<engine::Node>& node, bool on) {
  if (engine::Node* n = node.Get()) n->SetActive(on);
}
