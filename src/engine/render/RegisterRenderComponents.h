#pragma once
// Registers the render components with engine::ComponentRegistry under their class names ("Camera",
// "Light", "Skybox", "MeshRenderer", "BlobShadow", "ParticleBurst", "RunnerModel"). Safe to call more
// than once.
namespace engine {

void RegisterRenderComponents();

}  // namespace engine
