/*
 * Opens a window template under a parent and turns a missing parent, a missing template or a load
 * error into a log line and a null result, which the caller must check.
 */
#include "game/match/WindowOpener.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/resources/ResourceStore.h"
#include "engine/resources/Templates.h"

engine::Node* WindowOpener::TryOpen(const std::string& path, engine::Node* parent) {
  if (!parent) {
    engine::Log::Warn("match: {} would open, but there is no window root", path);
    return nullptr;
  }
  if (!engine::ResourceStore::Instance().Exists(path)) {
    engine::Log::Info("match: {} would open now (no such window template yet)", path);
    return nullptr;
  }
  // Existence alone does not guarantee a good load; errors derived from std::exception stop here
  // instead of unwinding into the caller.
  try {
    return engine::Templates::Instantiate(path, parent);
  } catch (const std::exception& e) {
    engine::Log::Error("match: {} did not open: {}", path, e.what());
    return nullptr;
  }
}
