#pragma once
// The animation clips of a model, on the model's root object (the model loader adds it). An
// animator on the same object or above it plays them: each state whose clip name matches a clip
// here takes the clip's length, and every frame after the animators advanced the current state's
// clip is sampled onto the transforms below this object (a running transition blends from the
// current clip to the destination's over its duration). Clips are held by weak handles.

#include "engine/animation/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <string_view>
#include <vector>

namespace engine {

class Animator;

class AnimationClipSet : public Component {
public:
    std::vector<Ref<AnimationClip>> clips;

    // Copied with the object (the clips stay the model's).
    static constexpr auto Fields() { return FieldList(Field("clips", &AnimationClipSet::clips)); }

    // Where the clips leave a transform that a blend does not fully cover: its pose as it was
    // before the clips first moved it.
    struct RestPose {
        Ref<Transform> target;
        Vector3 position, scale;
        Quaternion rotation;
    };

    // Null when there is none of that name (or it was freed).
    AnimationClip* Find(std::string_view clipName) const;

    // The set an animator plays: on its object, else the first below it.
    static AnimationClipSet* For(const Animator& animator);
    // Samples the animator's clips onto the transforms (what the frame does after the animators).
    static void Apply(Animator& animator);
    // The transform's rest pose (taken now when it has none yet).
    const RestPose& RestOf(Transform* target);

private:
    std::vector<RestPose> rest;
};

}  // namespace engine
