/*
 * Keeps the running animators and sequence players in two shared lists and steps both from one
 * callback in the frame loop. The first object added joins that callback, and each object carries
 * its own list slot, which removal uses to find its entry. A step advances the players first, then
 * takes the animators one at a time, applying each one's clip set straight after its update.
 */
#include "engine/animation/AnimationSystem.h"

#include "engine/animation/AnimationClipSet.h"
#include "engine/animation/Animator.h"
#include "engine/animation/SequencePlayer.h"
#include "engine/core/Application.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/render/SlotList.h"

namespace engine {
namespace {

struct Lists {
    detail::SlotList<Animator> animators;
    detail::SlotList<SequencePlayer> players;
    Subscription hook;
};

Lists& L() {
    static auto* lists = new Lists();  // outlives every static object
    return *lists;
}

void Hook() {
    Lists& l = L();
    // While the subscription holds, later calls do nothing, so a frame is not stepped twice.
    if (!l.hook.Holds()) l.hook = Application::Join(FrameStage::Animation, StagePlace::Animators, [] { AnimationSystem::Step(); });
}

}  // namespace

void AnimationSystem::Step() {
    Lists& l = L();
    const float scaled = Time::DeltaTime();
    const float unscaled = Time::UnscaledDeltaTime();
    l.players.ForEach([&](SequencePlayer* p) { p->Advance(p->timeUpdateMode == SequenceTimeUpdateMode::UnscaledGameTime ? unscaled : scaled); });
    l.animators.ForEach([&](Animator* a) {
        const Ref<Animator> alive(a);  // an event receiver may free it during its update
        a->Update(a->updateMode == AnimatorUpdateMode::UnscaledTime ? unscaled : scaled);
        // The handle is tested first because a freed animator must not be read; one that its own
        // events disabled is not applied this frame.
        if (alive && a->IsActiveAndEnabled()) AnimationClipSet::Apply(*a);
    });
}

std::size_t AnimationSystem::RunningAnimatorCount() { return L().animators.Count(); }
std::size_t AnimationSystem::RunningSequencePlayerCount() { return L().players.Count(); }

void AnimationSystem::Add(Animator* animator) {
    Hook();
    L().animators.Add(animator, animator->listSlot);
}
void AnimationSystem::Remove(Animator* animator) { L().animators.Remove(animator->listSlot); }

void AnimationSystem::Add(SequencePlayer* player) {
    Hook();
    L().players.Add(player, player->listSlot);
}
void AnimationSystem::Remove(SequencePlayer* player) { L().players.Remove(player->listSlot); }

}  // namespace engine
