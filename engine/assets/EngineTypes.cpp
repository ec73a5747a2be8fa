#include "engine/assets/EngineTypes.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/Sequence.h"
#include "engine/animation/SequencePlayer.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/TrailRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

void RegisterEngineTypes() {
    // Data assets.
    TypeRegistry::Register<AnimatorController>("AnimatorController");
    TypeRegistry::Register<Sequence>("Sequence");
    // Animation.
    TypeRegistry::Register<Animator>("Animator");
    TypeRegistry::Register<SequencePlayer>("SequencePlayer");
    // Particles.
    TypeRegistry::Register<ParticleSystem>("ParticleSystem");
    TypeRegistry::Register<TrailRenderer>("TrailRenderer");
    // Rendering.
    TypeRegistry::Register<MeshFilter>("MeshFilter");
    TypeRegistry::Register<MeshRenderer>("MeshRenderer");
    TypeRegistry::Register<SpriteRenderer>("SpriteRenderer");
    TypeRegistry::Register<LineRenderer>("LineRenderer");
    TypeRegistry::Register<Camera>("Camera");
    TypeRegistry::Register<Light>("Light");
    // Audio.
    TypeRegistry::Register<AudioSource>("AudioSource");
    TypeRegistry::Register<AudioListener>("AudioListener");
}

}  // namespace engine
