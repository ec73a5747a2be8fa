/*
 * Keeps the enabled particle systems and the trails in two process-wide lists and steps both from
 * one frame hook. Components add and remove themselves, and adding one makes sure the hook is in
 * place. In a step the systems advance before the trails are sampled.
 */
#include "engine/particles/ParticleSimulation.h"

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/TrailRenderer.h"
#include "engine/render/SlotList.h"

namespace engine {
namespace {

struct Lists {
    detail::SlotList<ParticleSystem> systems;
    detail::SlotList<TrailRenderer> trails;
    Subscription hook;
};

Lists& L() {
    static auto* lists = new Lists();  // outlives every static object
    return *lists;
}

void Hook() {
    Lists& l = L();
    // Joining only while no subscription is held keeps Step from being hooked twice and run twice
    // a frame.
    if (!l.hook.Holds()) l.hook = Application::Join(FrameStage::Particles, StagePlace::ParticleSimulation, [] { ParticleSimulation::Step(); });
}

}  // namespace

void ParticleSimulation::ForEachSystem(const std::function<void(ParticleSystem&)>& fn) {
    L().systems.ForEach([&](ParticleSystem* s) { fn(*s); });
}

void ParticleSimulation::Step() {
    Lists& l = L();
    const float scaled = Time::DeltaTime();
    const float unscaled = Time::UnscaledDeltaTime();
    // Each system picks its clock here, so one set to unscaled time does not follow the scaled
    // delta.
    l.systems.ForEach([&](ParticleSystem* ps) { ps->Advance(ps->useUnscaledTime ? unscaled : scaled); });
    const float now = Time::Time();
    l.trails.ForEach([&](TrailRenderer* t) { t->Sample(now); });
}

// Systems join in OnEnable and leave in OnDisable or the destructor, so paused and finished ones
// are still listed.
std::size_t ParticleSimulation::RunningSystemCount() { return L().systems.Count(); }

void ParticleSimulation::Add(ParticleSystem* system) {
    Hook();
    L().systems.Add(system, system->listSlot);
}
// The slot stored in the system identifies its entry. The destructor also calls this for a system
// that was never enabled, whose slot is still -1.
void ParticleSimulation::Remove(ParticleSystem* system) { L().systems.Remove(system->listSlot); }

void ParticleSimulation::Add(TrailRenderer* trail) {
    Hook();
    L().trails.Add(trail, trail->listSlot);
}
void ParticleSimulation::Remove(TrailRenderer* trail) { L().trails.Remove(trail->listSlot); }

}  // namespace engine
