#pragma once
// Registers the engine's own component and data asset types with the type registry under their
// type names ("Animator", "AnimatorController", "MeshRenderer", ...), so that prefabs, scenes and
// data documents can name them. Call once at start-up, before the asset system loads anything
// (beside the game's own registrations); calling again is harmless. The transform is not
// registered: it is part of every object (see TypeRegistry.h).

namespace engine {

void RegisterEngineTypes();

}  // namespace engine
