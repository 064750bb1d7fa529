/*
 * Puts the render component types into the component registry by name, through one helper that
 * looks before it adds.
 */
#include "engine/render/RegisterRenderComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/RunnerModel.h"
#include "engine/render/Skybox.h"

namespace engine {

namespace {
// A name that is already taken keeps its registration, so a repeated call changes nothing for it.
template <class T>
void Add(const char* name) {
  if (!ComponentRegistry::Find(name)) ComponentRegistry::Register<T>(name);
}
}  // namespace

void RegisterRenderComponents() {
  Add<Camera>("Camera");
  Add<Light>("Light");
  Add<Skybox>("Skybox");
  Add<MeshRenderer>("MeshRenderer");
  Add<BlobShadow>("BlobShadow");
  Add<ParticleBurst>("ParticleBurst");
  Add<RunnerModel>("RunnerModel");
}

}  // namespace engine
