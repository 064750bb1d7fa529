// The template loader on any JSON text: a node tree, or a TemplateError naming the place, and the partial
// tree gone. Nested instances come from a small resource folder the inputs can name ("Prefab/Fuzz/...").
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>
#include <nlohmann/json.hpp>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/resources/ResourceStore.h"
#include "engine/resources/TemplateError.h"
#include "engine/resources/Templates.h"
#include "engine/ui/RegisterUiComponents.h"

namespace {

std::filesystem::path MakeRoot() {
  const auto root =
      std::filesystem::temp_directory_path() / ("qv-fuzz-templates-" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "Prefab" / "Fuzz");
  std::ofstream(root / "Prefab/Fuzz/Leaf.json")
      << R"({"name": "leaf", "components": [{"type": "RectTransform"}]})";
  std::ofstream(root / "Prefab/Fuzz/Self.json")
      << R"({"name": "self", "children": [{"template": "Prefab/Fuzz/Self"}]})";
  std::ofstream(root / "Prefab/Fuzz/Pair.json")
      << R"({"name": "pair", "children": [{"template": "Prefab/Fuzz/Leaf"}, {"template": "Prefab/Fuzz/Leaf", "name": "b"}]})";
  return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path root = MakeRoot();
  static engine::ResourceStore store(root);
  static engine::Scene* scene = [] {
    engine::RegisterUiComponents();
    std::atexit([] { std::filesystem::remove_all(root); });
    return new engine::Scene();
  }();
  const nlohmann::json value = nlohmann::json::parse(data, data + size, nullptr, false);
  if (value.is_discarded()) return 0;
  try {
    engine::Node* n = engine::Templates::InstantiateValue(store, value, &scene->Root(), "fuzz input");
    engine::Node::Destroy(n);
  } catch (const engine::TemplateError&) {
  }
  scene->FlushDestroyed();
  if (scene->TopLevelCount() != 0) std::abort();  // a failed or destroyed tree left nodes behind
  return 0;
}
