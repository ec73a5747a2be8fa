#include "engine/assets/EngineTypes.h"

#include "engine/animation/AnimationClipSet.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/Sequence.h"
#include "engine/animation/SequencePlayer.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/TrailRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RaycastGraphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {

void RegisterEngineTypes() {
    // Data assets.
    TypeRegistry::Register<AnimatorController>("AnimatorController");
    TypeRegistry::Register<Sequence>("Sequence");
    // Animation.
    TypeRegistry::Register<Animator>("Animator");
    TypeRegistry::Register<SequencePlayer>("SequencePlayer");
    TypeRegistry::Register<AnimationClipSet>("AnimationClipSet");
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
    // Physics.
    TypeRegistry::Register<Rigidbody>("Rigidbody");
    TypeRegistry::Register<SphereCollider>("SphereCollider");
    TypeRegistry::Register<BoxCollider>("BoxCollider");
    TypeRegistry::Register<CapsuleCollider>("CapsuleCollider");
    TypeRegistry::Register<MeshCollider>("MeshCollider");
    // UI.
    TypeRegistry::Register<RectTransform>("RectTransform");
    TypeRegistry::Register<Canvas>("Canvas");
    TypeRegistry::Register<CanvasGroup>("CanvasGroup");
    TypeRegistry::Register<Image>("Image");
    TypeRegistry::Register<Text>("Text");
    TypeRegistry::Register<RaycastGraphic>("RaycastGraphic");
    TypeRegistry::Register<RectMask>("RectMask");
    TypeRegistry::Register<Button>("Button");
    TypeRegistry::Register<Slider>("Slider");
    TypeRegistry::Register<Toggle>("Toggle");
    TypeRegistry::Register<ScrollRect>("ScrollRect");
}

}  // namespace engine
