#pragma once
// Advances the running particle systems and samples the trails once per frame, after LateUpdate
// (on the frame loop's draw hook, so they see where LateUpdate moved things).

#include <cstddef>
#include <functional>

namespace engine {

class ParticleSystem;
class TrailRenderer;

class ParticleSimulation {
public:
    // One frame's step (what the hook runs).
    static void Step();

    static std::size_t RunningSystemCount();
    // The running systems, for the drawing code.
    static void ForEachSystem(const std::function<void(ParticleSystem&)>& fn);

private:
    friend class ParticleSystem;
    friend class TrailRenderer;

    static void Add(ParticleSystem* system);
    static void Remove(ParticleSystem* system);
    static void Add(TrailRenderer* trail);
    static void Remove(TrailRenderer* trail);
};

}  // namespace engine
