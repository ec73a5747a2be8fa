/*
 * Poses the objects at and below a clip set from the states its animator is in. Apply finds the
 * set, resolves each layer's clips by name and has SampleInto gather their values in a list with
 * one Pose per object; Write then puts them on the objects. A pose starts from RestOf, which reads
 * an object's values the first time a clip reaches it, so sampling has to come before writing. The
 * constructor and destructor keep a count of sets per object, which the search for a set relies
 * on.
 */
#include "engine/animation/AnimationClipSet.h"
#include "engine/assets/TypeRegistry.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <unordered_map>

constexpr auto engine::AnimationClipSet::Fields() { return FieldList(Field("clips", &AnimationClipSet::clips)); }

namespace engine {
namespace {

// How many clip sets each object holds: finding an animator's set walks its subtree asking this
// before it looks among an object's components (most objects hold none).
std::unordered_map<const GameObject*, int>& Holders() {
    // Never deleted, so the destructor of a set that dies during program exit still finds the map.
    static auto* holders = new std::unordered_map<const GameObject*, int>();
    return *holders;
}

// The first set on `go` or below it, depth first in child order, inactive objects included.
AnimationClipSet* FirstAtOrBelow(const GameObject* go) {
    if (Holders().contains(go))
        if (auto* set = go->GetComponent<AnimationClipSet>()) return set;
    const Transform* t = go->transform();
    const int children = t->ChildCount();
    for (int i = 0; i < children; ++i)
        if (AnimationClipSet* set = FirstAtOrBelow(t->GetChild(i)->gameObject())) return set;
    return nullptr;
}

// Walks one name per step: "Panel/Icon" looks for a child "Panel" of the root, then for "Icon"
// among that one's children. The first of several siblings with the same name wins, an empty path
// gives the root, and a missing step gives null.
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

// The properties a pose sets, one bit each (by ClipProperty).
constexpr unsigned Bit(ClipProperty p) { return 1u << static_cast<unsigned>(p); }

// What the clips of one frame make of one object, starting from its rest pose.
struct Pose {
    Transform* target = nullptr;
    AnimationClipSet::RestPose value;
    // Only properties marked here are written; the rest of `value` is just the starting point for
    // blends.
    unsigned set = 0;
};

// Seconds into the clip for a state's normalised time.
float ClipTime(const AnimationClip& clip, float normalized, bool loop) {
    // For a clip of 2 seconds, normalised time 1.25 gives 0.5 s when looping and 2 s when not. A
    // looping state at exactly 1 is back at 0.
    const float length = clip.Length();
    if (length <= 0) return 0;
    if (loop) return (normalized - std::floor(normalized)) * length;
    return std::min(std::max(normalized, 0.0f), 1.0f) * length;
}

// Finds the object's pose or starts one from a copy of its rest pose, so nothing written last
// frame leaks into this one. The reference holds only until the next call, which may grow the
// vector.
Pose& PoseOf(AnimationClipSet& set, Transform* target, std::vector<Pose>& poses) {
    for (Pose& p : poses)
        if (p.target == target) return p;
    poses.push_back({target, set.RestOf(target), 0});
    return poses.back();
}

// Blends each channel into what the pose already holds. Weight 1 replaces it; a lower weight moves
// it part of the way: scale 1.2 from the current clip and 1 from the next at weight 0.25 give
// 1.15. A property that only the next clip moves blends from the rest pose instead.
void SampleInto(AnimationClipSet& set, const AnimationClip& clip, Transform* root, float time, float weight, std::vector<Pose>& poses) {
    for (const ClipChannel& c : clip.channels) {
        Transform* target = FindPath(root, c.path);
        // A path that leads nowhere skips just this channel, so a clip can play on a hierarchy
        // that lacks some of its objects.
        if (!target) continue;
        Pose& p = PoseOf(set, target, poses);
        AnimationClipSet::RestPose& to = p.value;
        const Vector4 v = AnimationClip::Sample(c, time);
        switch (c.property) {
            case ClipProperty::Position: to.position = Vector3::Lerp(to.position, Vector3{v.x, v.y, v.z}, weight); break;
            case ClipProperty::Rotation: to.rotation = Quaternion::Slerp(to.rotation, Quaternion{v.x, v.y, v.z, v.w}, weight); break;
            case ClipProperty::Scale: to.scale = Vector3::Lerp(to.scale, Vector3{v.x, v.y, v.z}, weight); break;
            case ClipProperty::AnchoredPosition: to.anchoredPosition = Vector2::Lerp(to.anchoredPosition, Vector2{v.x, v.y}, weight); break;
            case ClipProperty::SizeDelta: to.sizeDelta = Vector2::Lerp(to.sizeDelta, Vector2{v.x, v.y}, weight); break;
            case ClipProperty::Alpha: to.alpha = Mathf::Lerp(to.alpha, v.x, weight); break;
            case ClipProperty::Color: to.color = Color::Lerp(to.color, Color{v.x, v.y, v.z, v.w}, weight); break;
            case ClipProperty::Active:
                // An on/off state cannot be blended, so the incoming clip takes over halfway.
                // Before that the pose keeps its earlier value, which is still marked and written.
                if (weight >= 0.5f) to.active = v.x >= 0.5f;
                break;
        }
        p.set |= Bit(c.property);
    }
}

// Leaves unmarked properties alone, so other code can drive them on the same object.
void Write(const Pose& p) {
    Transform* t = p.target;
    const AnimationClipSet::RestPose& v = p.value;
    if (p.set & Bit(ClipProperty::Position)) t->SetLocalPosition(v.position);
    if (p.set & Bit(ClipProperty::Rotation)) t->SetLocalRotation(v.rotation);
    if (p.set & Bit(ClipProperty::Scale)) t->SetLocalScale(v.scale);
    if (p.set & (Bit(ClipProperty::AnchoredPosition) | Bit(ClipProperty::SizeDelta)))
        if (auto* rect = dynamic_cast<RectTransform*>(t)) {
            if (p.set & Bit(ClipProperty::SizeDelta)) rect->SetSizeDelta(v.sizeDelta);
            if (p.set & Bit(ClipProperty::AnchoredPosition)) rect->SetAnchoredPosition(v.anchoredPosition);
        }
    if (p.set & Bit(ClipProperty::Alpha))
        if (auto* group = t->gameObject()->GetComponent<CanvasGroup>()) group->SetAlpha(v.alpha);
    if (p.set & Bit(ClipProperty::Color))
        if (auto* graphic = t->gameObject()->GetComponent<Graphic>()) graphic->color = v.color;
    // Calls SetActive only on a real change, not every frame.
    if ((p.set & Bit(ClipProperty::Active)) && t->gameObject()->ActiveSelf() != v.active) t->gameObject()->SetActive(v.active);
}

}  // namespace

// Values are read once per object and then kept, so later changes to them by other code do not
// alter the rest pose. The reference holds only until the next call that adds an entry.
const AnimationClipSet::RestPose& AnimationClipSet::RestOf(Transform* target) {
    for (const RestPose& r : rest)
        if (r.target.Get() == target) return r;
    RestPose r;
    r.target = Ref<Transform>(target);
    r.position = target->LocalPosition();
    r.scale = target->LocalScale();
    r.rotation = target->LocalRotation();
    if (const auto* rect = dynamic_cast<const RectTransform*>(target)) {
        r.anchoredPosition = rect->AnchoredPosition();
        r.sizeDelta = rect->SizeDelta();
    }
    GameObject* go = target->gameObject();
    if (const auto* group = go->GetComponent<CanvasGroup>()) r.alpha = group->Alpha();
    // An object without a Graphic rests at white, as one without a CanvasGroup keeps the default
    // alpha of 1.
    r.color = Color::White();
    if (const auto* graphic = go->GetComponent<Graphic>()) r.color = graphic->color;
    r.active = go->ActiveSelf();
    rest.push_back(r);
    return rest.back();
}

AnimationClip* AnimationClipSet::Find(std::string_view clipName) const {
    for (const auto& c : clips)
        if (AnimationClip* clip = c.Get(); clip && clip->name == clipName) return clip;
    // Reached also when the name matched only handles whose clip is gone, as the loop passes over
    // those.
    return nullptr;
}

// The first set on an object creates its entry at zero and raises it to 1.
AnimationClipSet::AnimationClipSet() : owner(gameObject()) { ++Holders()[owner]; }

AnimationClipSet::~AnimationClipSet() {
    auto& holders = Holders();
    // The entry goes with the object's last set, so a later object at the same address does not
    // count as a holder.
    if (auto it = holders.find(owner); it != holders.end() && --it->second <= 0) holders.erase(it);
}

AnimationClipSet* AnimationClipSet::For(const Animator& animator) { return FirstAtOrBelow(animator.gameObject()); }

// A clip in the set hides one of the same name in the controller. The set may be null, which
// leaves the controller alone to answer.
AnimationClip* AnimationClipSet::ClipFor(const Animator& animator, const AnimationClipSet* set, std::string_view clipName) {
    if (set)
        if (AnimationClip* own = set->Find(clipName)) return own;
    const AnimatorController* controller = animator.RuntimeAnimatorController();
    return controller ? controller->FindClip(clipName) : nullptr;
}

void AnimationClipSet::Apply(Animator& animator) {
    AnimationClipSet* set = For(animator);
    if (!set) return;
    const AnimatorController* controller = animator.RuntimeAnimatorController();
    if (set->clips.empty() && (!controller || controller->clips.empty())) return;
    // Channel paths start at the set's object, which may lie below the animator's own.
    Transform* root = set->transform();
    // Kept between calls to reuse its memory; the clear drops the poses of the animator handled
    // before.
    thread_local std::vector<Pose> poses;
    poses.clear();
    // Layers are sampled in order into the same poses, and a current clip goes in at weight 1.
    // Where two layers move the same property of an object, the later one replaces the earlier.
    for (int layer = 0; layer < animator.LayerCount(); ++layer) {
        const auto current = animator.GetCurrentAnimatorClipInfo(layer);
        if (!current.empty())
            if (const AnimationClip* clip = ClipFor(animator, set, current[0].clipName)) {
                const AnimatorStateInfo info = animator.GetCurrentAnimatorStateInfo(layer);
                SampleInto(*set, *clip, root, ClipTime(*clip, info.normalizedTime, info.loop), 1, poses);
            }
        // The destination is sampled second because its weight blends it over the current clip's
        // result. If the current state has no clip, it blends from the rest pose or from what
        // earlier layers left.
        if (!animator.IsInTransition(layer)) continue;
        const auto next = animator.GetNextAnimatorClipInfo(layer);
        if (next.empty()) continue;
        if (const AnimationClip* clip = ClipFor(animator, set, next[0].clipName)) {
            const AnimatorStateInfo info = animator.GetNextAnimatorStateInfo(layer);
            const float weight = animator.GetAnimatorTransitionInfo(layer).normalizedTime;
            SampleInto(*set, *clip, root, ClipTime(*clip, info.normalizedTime, info.loop), std::min(std::max(weight, 0.0f), 1.0f), poses);
        }
    }
    // Written after sampling: a channel that deactivates an object must not hide the others' values.
    for (const Pose& p : poses) Write(p);
}

}  // namespace engine

QV_TYPE_FIELDS(engine::AnimationClipSet)
