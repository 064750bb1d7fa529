/*
 * Keeps component types in two tables that Add fills together: byName owns the entries, byType
 * borrows pointers to them. Entries are not removed or replaced here, so a pointer from Find stays
 * good while the tables live. Being an ordered map, byName also makes Names() come out sorted.
 */
#include "engine/core/ComponentRegistry.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <unordered_map>

#include "engine/core/Check.h"

namespace engine {

namespace {
struct Tables {
  std::map<std::string, std::unique_ptr<ComponentRegistry::TypeInfo>> byName;
  std::unordered_map<std::type_index, ComponentRegistry::TypeInfo*> byType;
};
Tables& T() {
  // Built on first use, so registration works even during static initialisation.
  static Tables t;
  return t;
}
}  // namespace

void ComponentRegistry::Add(TypeInfo info) {
  Tables& t = T();
  auto it = t.byName.find(info.name);
  if (it != t.byName.end()) {
    // Registering twice is harmless; one name for two types would make templates build the wrong one.
    QV_CHECK(it->second->type == info.type, "component type name '{}' registered for two different types",
             info.name);
    return;
  }
  auto owned = std::make_unique<TypeInfo>(std::move(info));
  t.byType[owned->type] = owned.get();
  // std::move is only a cast, so owned->name can still be read for the key; ownership passes in
  // the assignment.
  t.byName[owned->name] = std::move(owned);
}

const ComponentRegistry::TypeInfo* ComponentRegistry::Find(const std::string& name) {
  auto it = T().byName.find(name);
  return it == T().byName.end() ? nullptr : it->second.get();
}

const ComponentRegistry::TypeInfo* ComponentRegistry::Find(std::type_index type) {
  auto it = T().byType.find(type);
  return it == T().byType.end() ? nullptr : it->second;
}

std::vector<std::string> ComponentRegistry::Names() {
  std::vector<std::string> out;
  for (auto& [name, info] : T().byName) out.push_back(name);
  return out;
}

}  // namespace engine
