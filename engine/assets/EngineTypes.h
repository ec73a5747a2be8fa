#pragma once
// Registers the engine's own component and data asset types with the type registry under their
// type names ("Animator", "AnimatorController", "MeshRenderer", ...), so that prefabs, scenes and
// data documents can name them. Call once at start-up, before the asset system loads anything
// (beside the game's own registrations); calling again is harmless. The transform is not
// registered: it is part of every object (see TypeRegistry.h).

namespace engine {

void RegisterEngineTypes();

// Each subsystem's share, in its own folder (engine/animation/AnimationTypes.cpp, ...); the
// field code of each type is made in the type's own source file.
void RegisterAnimationTypes();
void RegisterParticleTypes();
void RegisterRenderTypes();
void RegisterAudioTypes();
void RegisterPhysicsTypes();
void RegisterUiTypes();

}  // namespace engine
