#pragma once
// EngineSystem: a subsystem that takes part in the scene's frame (input, physics, tweens, rendering...).
// Each system is called in its phases of the frame order (see Scene::RunFrame).
namespace engine {

class Scene;

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  /// Phase 1: input and UI pointer events.
  virtual void OnInput(Scene&) {}
  /// Phase 2, once per physics step, after the behaviours' FixedUpdate: simulate, then deliver contacts.
  virtual void OnFixedStep(Scene&, float /*fixedDeltaTime*/) {}
  /// Phase 6: after timed sequences and delayed calls (tweens live here).
  virtual void OnAfterSequences(Scene&) {}
  /// Phase 8: UI layout, after the late hooks and before drawing, with or without a window.
  virtual void OnLayout(Scene&) {}
  /// Phase 9: draw.
  virtual void OnRender(Scene&) {}
  /// Phase 10, after end-of-frame destruction.
  virtual void OnEndOfFrame(Scene&) {}
  /// Lower runs first within a phase.
  virtual int Order() const { return 0; }
};

}  // namespace engine
