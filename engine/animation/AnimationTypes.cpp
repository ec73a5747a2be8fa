/*
 * Registers the animation types with the type registry, each under the same text as its class
 * name. The text is passed apart from the template argument, so renaming a class alone leaves its
 * registered name unchanged.
 */
#include "engine/assets/EngineTypes.h"

#include "engine/assets/TypeRegistration.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationClipSet.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/Sequence.h"
#include "engine/animation/SequencePlayer.h"

namespace engine {

void RegisterAnimationTypes() {
    TypeRegistry::Register<AnimatorController>("AnimatorController");
    TypeRegistry::Register<AnimationClip>("AnimationClip");
    TypeRegistry::Register<Sequence>("Sequence");
    TypeRegistry::Register<Animator>("Animator");
    TypeRegistry::Register<SequencePlayer>("SequencePlayer");
    TypeRegistry::Register<AnimationClipSet>("AnimationClipSet");
}

}  // namespace engine
