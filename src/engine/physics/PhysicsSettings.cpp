/*
 * Turns a JSON file into checked physics settings, keeps the layer matrix as 32 rows of 32 bits,
 * and holds the one process-wide copy that new worlds start from. Loading starts from the built-in
 * defaults, overwrites the keys it finds and hands back the result without installing it; that
 * takes a separate call to SetProject. Reads and writes of the matrix first check their layer
 * indices, as these serve both as array index and as shift count.
 */
#include "engine/physics/PhysicsSettings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/Layers.h"

namespace engine {

namespace {
void CheckLayer(int layer) {
  if (layer < 0 || layer > 31)
    throw std::out_of_range("layer index must be 0..31, got " + std::to_string(layer));
}

// A function-local static is built on first use, so code running during static initialisation can
// already ask for the settings.
PhysicsSettings& ProjectSettings() {
  static PhysicsSettings settings;
  return settings;
}
}  // namespace

bool PhysicsSettings::LayersCollide(int a, int b) const {
  CheckLayer(a);
  CheckLayer(b);
  return (matrix_[static_cast<size_t>(a)] >> b) & 1u;
}

void PhysicsSettings::SetLayersCollide(int a, int b, bool collide) {
  CheckLayer(a);
  CheckLayer(b);
  // Both rows are written to keep the matrix symmetric, so LayersCollide needs to read only row a.
  // Clearing 2 and 5 clears bit 5 of row 2 and bit 2 of row 5.
  auto set = [collide](uint32_t& row, int bit) { row = collide ? row | (1u << bit) : row & ~(1u << bit); };
  set(matrix_[static_cast<size_t>(a)], b);
  set(matrix_[static_cast<size_t>(b)], a);
}

uint32_t PhysicsSettings::CollisionMask(int layer) const {
  CheckLayer(layer);
  return matrix_[static_cast<size_t>(layer)];
}

PhysicsSettings PhysicsSettings::LoadFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error(path + ": cannot open the physics settings");
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(in);
  } catch (const nlohmann::json::parse_error& e) {
    throw std::runtime_error(path + ": " + e.what());
  }
  // Always throws, so the code after a failed check does not run and the reads below can rely on
  // the type just tested.
  auto fail = [&path](const std::string& where, const std::string& what) {
    throw std::runtime_error(path + ": " + where + ": " + what);
  };
  if (!j.is_object()) fail("/", "must be an object");
  PhysicsSettings s;
  for (auto& [key, value] : j.items()) {
    const std::string where = "/" + key;
    if (key == "gravity") {
      if (!value.is_array() || value.size() != 3 || !value[0].is_number() || !value[1].is_number() ||
          !value[2].is_number())
        fail(where, "must be an array of three numbers");
      s.gravity = Vec3(value[0].get<float>(), value[1].get<float>(), value[2].get<float>());
    } else if (key == "solverIterations") {
      // A number written as 10.0 is a float to the JSON library and is refused here, even though
      // its value is whole.
      if (!value.is_number_integer() || value.get<int>() < 1 || value.get<int>() > 100)
        fail(where, "must be an integer 1..100");
      s.solverIterations = value.get<int>();
    } else if (key == "queriesHitTriggers") {
      if (!value.is_boolean()) fail(where, "must be true or false");
      s.queriesHitTriggers = value.get<bool>();
    } else if (key == "triggerOverlapTests") {
      if (!value.is_boolean()) fail(where, "must be true or false");
      s.triggerOverlapTests = value.get<bool>();
    } else if (key == "defaultMaxDepenetrationVelocity") {
      if (!value.is_number() || value.get<float>() <= 0.0f) fail(where, "must be a positive number");
      s.defaultMaxDepenetrationVelocity = value.get<float>();
    } else if (key == "ignoreCollisions") {
      if (!value.is_array()) fail(where, "must be an array of [layer, layer] pairs");
      for (size_t i = 0; i < value.size(); ++i) {
        const auto& pair = value[i];
        // Names the exact element in the error: an unknown first name in the second pair gives
        // "/ignoreCollisions/1/0".
        const std::string at = where + "/" + std::to_string(i);
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
          fail(at, "must be a pair of layer names");
        const int a = Layers::NameToLayer(pair[0].get<std::string>());
        const int b = Layers::NameToLayer(pair[1].get<std::string>());
        if (a < 0) fail(at + "/0", "unknown layer \"" + pair[0].get<std::string>() + "\"");
        if (b < 0) fail(at + "/1", "unknown layer \"" + pair[1].get<std::string>() + "\"");
        s.SetLayersCollide(a, b, false);
      }
    } else {
      fail(where, "unknown key");
    }
  }
  return s;
}

const PhysicsSettings& PhysicsSettings::Project() {
  return ProjectSettings();
}

void PhysicsSettings::SetProject(const PhysicsSettings& settings) {
  // Assigns into the object that Project() refers to, so references already taken see the new
  // values.
  ProjectSettings() = settings;
}

}  // namespace engine
