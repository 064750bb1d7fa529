/*
 * Translates the level's text fields into numeric build settings and has the scene's mesh built
 * from its physics world. A bad entry throws, while a build that fails returns false, which Start
 * logs. The settings are complete before the build begins, so a bad entry leaves the current mesh
 * as it was.
 */
#include "engine/navigation/NavMeshSurface.h"

#include <stdexcept>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void NavMeshSurface::VisitFields(FieldVisitor& v) {
  Behaviour::VisitFields(v);
  v.Visit("agentRadius", agentRadius);
  v.Visit("agentHeight", agentHeight);
  v.Visit("agentMaxClimb", agentMaxClimb);
  v.Visit("agentMaxSlope", agentMaxSlope);
  v.Visit("cellSize", cellSize);
  v.Visit("cellHeight", cellHeight);
  v.Visit("includeBodies", includeBodies);
  v.Visit("layers", layers);
  v.Visit("areas", areas);
}

NavMeshBuildSettings NavMeshSurface::BuildSettings() const {
  auto fail = [this](const std::string& what) {
    throw std::invalid_argument("NavMeshSurface on '" + GetNode()->Path() + "': " + what);
  };
  NavMeshBuildSettings s;
  s.agentRadius = agentRadius;
  s.agentHeight = agentHeight;
  s.agentMaxClimb = agentMaxClimb;
  s.agentMaxSlope = agentMaxSlope;
  s.cellSize = cellSize;
  s.cellHeight = cellHeight;
  s.includeBodies = includeBodies;
  if (!layers.empty()) {
    // The default mask admits every layer, so it is emptied before the named ones are added:
    // layers 0 and 3 give 9.
    s.layerMask = 0;
    for (const auto& name : layers) {
      const int layer = Layers::NameToLayer(name);
      if (layer < 0) fail("unknown layer \"" + name + "\" in layers");
      s.layerMask |= 1u << layer;
    }
  }
  for (const auto& entry : areas) {
    // Splits at the last colon, so a layer name may itself contain colons: "A:B:3" is layer "A:B"
    // with area 3.
    const size_t colon = entry.rfind(':');
    if (colon == std::string::npos) fail("areas entry \"" + entry + "\" must be \"Layer:area\"");
    const std::string name = entry.substr(0, colon);
    const int layer = Layers::NameToLayer(name);
    if (layer < 0) fail("unknown layer \"" + name + "\" in areas entry \"" + entry + "\"");
    int area = 0;
    try {
      size_t used = 0;
      area = std::stoi(entry.substr(colon + 1), &used);
      // stoi stops quietly at the first character it cannot use: "3x" yields 3 with one of two
      // characters used. The throw lands in the catch below and gives the same message as text
      // without a number.
      if (used != entry.size() - colon - 1) throw std::invalid_argument("trailing text");
    } catch (const std::exception&) {
      fail("areas entry \"" + entry + "\" has no integer area");
    }
    if (area < NavMeshBuildSettings::kNotWalkable || area > 15)
      fail("area in \"" + entry + "\" must be -1..15");
    // A later entry for the same layer replaces an earlier one.
    s.layerAreas[static_cast<size_t>(layer)] = area;
  }
  return s;
}

bool NavMeshSurface::BuildNavMesh() {
  Scene& scene = GetScene();
  return scene.GetOrAddSystem<NavMesh>().Build(scene.GetOrAddSystem<PhysicsWorld>(), BuildSettings());
}

void NavMeshSurface::Start() {
  if (!BuildNavMesh())
    Log::Error("NavMeshSurface on '{}': the navigation mesh could not be built", GetNode()->Path());
}

}  // namespace engine
