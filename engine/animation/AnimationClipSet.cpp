#include "engine/animation/AnimationClipSet.h"
#include "engine/assets/TypeRegistry.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <cmath>
#include <unordered_map>

namespace engine {
namespace {

Transform* FindPath(Transform* root, std::string_view path) {
    Transform* at = root;
    while (at && !path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        Transform* next = nullptr;
        for (int i = 0; i < at->ChildCount() && !next; ++i)
            if (at->GetChild(i)->gameObject()->name == name) next = at->GetChild(i);
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return at;
}

struct Pose {
    Vector3 position, scale;
    Quaternion rotation;
    bool hasPosition = false, hasRotation = false, hasScale = false;
};

// Seconds into the clip for a state's normalised time.
float ClipTime(const AnimationClip& clip, float normalized, bool loop) {
    const float length = clip.Length();
    if (length <= 0) return 0;
    if (loop) return (normalized - std::floor(normalized)) * length;
    return std::min(std::max(normalized, 0.0f), 1.0f) * length;
}

}  // namespace

const AnimationClipSet::RestPose& AnimationClipSet::RestOf(Transform* target) {
    for (const RestPose& r : rest)
        if (r.target.Get() == target) return r;
    rest.push_back({Ref<Transform>(target), target->LocalPosition(), target->LocalScale(), target->LocalRotation()});
    return rest.back();
}

namespace {

void SampleInto(AnimationClipSet& set, const AnimationClip& clip, Transform* root, float time, float weight,
                std::unordered_map<Transform*, Pose>& poses) {
    for (const ClipChannel& c : clip.channels) {
        Transform* target = FindPath(root, c.path);
        if (!target) continue;
        auto [it, fresh] = poses.try_emplace(target);
        Pose& p = it->second;
        if (fresh) {
            const AnimationClipSet::RestPose& r = set.RestOf(target);
            p.position = r.position;
            p.rotation = r.rotation;
            p.scale = r.scale;
        }
        const Vector4 v = AnimationClip::Sample(c, time);
        switch (c.property) {
            case ClipProperty::Position:
                p.position = Vector3::Lerp(p.position, Vector3{v.x, v.y, v.z}, weight);
                p.hasPosition = true;
                break;
            case ClipProperty::Rotation:
                p.rotation = Quaternion::Slerp(p.rotation, Quaternion{v.x, v.y, v.z, v.w}, weight);
                p.hasRotation = true;
                break;
            case ClipProperty::Scale:
                p.scale = Vector3::Lerp(p.scale, Vector3{v.x, v.y, v.z}, weight);
                p.hasScale = true;
                break;
        }
    }
}

}  // namespace

AnimationClip* AnimationClipSet::Find(std::string_view clipName) const {
    for (const auto& c : clips)
        if (AnimationClip* clip = c.Get(); clip && clip->name == clipName) return clip;
    return nullptr;
}

AnimationClipSet* AnimationClipSet::For(const Animator& animator) {
    if (auto* own = animator.GetComponent<AnimationClipSet>()) return own;
    return animator.gameObject()->GetComponentInChildren<AnimationClipSet>(true);
}

void AnimationClipSet::Apply(Animator& animator) {
    AnimationClipSet* set = For(animator);
    if (!set || set->clips.empty()) return;
    Transform* root = set->transform();
    std::unordered_map<Transform*, Pose> poses;
    for (int layer = 0; layer < animator.LayerCount(); ++layer) {
        const auto current = animator.GetCurrentAnimatorClipInfo(layer);
        if (!current.empty())
            if (const AnimationClip* clip = set->Find(current[0].clipName)) {
                const AnimatorStateInfo info = animator.GetCurrentAnimatorStateInfo(layer);
                SampleInto(*set, *clip, root, ClipTime(*clip, info.normalizedTime, info.loop), 1, poses);
            }
        if (!animator.IsInTransition(layer)) continue;
        const auto next = animator.GetNextAnimatorClipInfo(layer);
        if (next.empty()) continue;
        if (const AnimationClip* clip = set->Find(next[0].clipName)) {
            const AnimatorStateInfo info = animator.GetNextAnimatorStateInfo(layer);
            const float weight = animator.GetAnimatorTransitionInfo(layer).normalizedTime;
            SampleInto(*set, *clip, root, ClipTime(*clip, info.normalizedTime, info.loop), std::min(std::max(weight, 0.0f), 1.0f), poses);
        }
    }
    for (auto& [target, p] : poses) {
        if (p.hasPosition) target->SetLocalPosition(p.position);
        if (p.hasRotation) target->SetLocalRotation(p.rotation);
        if (p.hasScale) target->SetLocalScale(p.scale);
    }
}

}  // namespace engine

QV_TYPE_FIELDS(engine::AnimationClipSet)
