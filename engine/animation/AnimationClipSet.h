#pragma once
// The animation clips an animator plays, on the animated root object: the model loader adds one
// with a model's clips, and a document can give any object one with authored clips by address
// ("clips": [{"address": "CounterPop"}, ...]). An animator on the same object or above it plays
// them, and also its controller's authored clips (AnimatorController::clips): each state whose
// clip name matches a clip here (else the controller's) takes the clip's length and events, and
// every frame after the animators advanced the current state's clip is sampled onto the objects
// below this one (a running transition blends from the current clip to the destination's over
// its duration). An animator whose controller has clips and that finds no set gets an empty one
// on its own object, which keeps the rest poses. Clips are held by weak handles.

#include "engine/animation/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <string_view>
#include <vector>

namespace engine {

class Animator;

class AnimationClipSet : public Component {
public:
    AnimationClipSet();
    ~AnimationClipSet() override;

    std::vector<Ref<AnimationClip>> clips;

    // Copied with the object (the clips stay their owner's: the model's or the catalogue's).
    static constexpr auto Fields();  // listed in AnimationClipSet.cpp
    using FieldsInSource = void;

    // Where the clips leave an object that a blend does not fully cover: its values as they were
    // before the clips first moved it.
    struct RestPose {
        Ref<Transform> target;
        Vector3 position, scale;
        Quaternion rotation;
        Vector2 anchoredPosition, sizeDelta;
        float alpha = 1;
        Color color;
        bool active = true;
    };

    // Null when there is none of that name (or it was freed).
    AnimationClip* Find(std::string_view clipName) const;

    // The set an animator plays: on its object, else the first below it.
    static AnimationClipSet* For(const Animator& animator);
    // The clip of that name an animator plays through `set` (its For): the set's, else the
    // animator's controller's; null when neither has it.
    static AnimationClip* ClipFor(const Animator& animator, const AnimationClipSet* set, std::string_view clipName);
    // Samples the animator's clips onto the objects (what the frame does after the animators).
    static void Apply(Animator& animator);
    // The object's rest pose (taken now when it has none yet).
    const RestPose& RestOf(Transform* target);

private:
    std::vector<RestPose> rest;
    GameObject* owner = nullptr;  // the object it was made on (kept for the destructor)
};

}  // namespace engine
