#pragma once
// A particle system: it emits particles at a rate and in bursts over cycles of `duration` seconds
// (again and again when looping), each particle living a drawn lifetime. Particles move in a
// straight line along the system's forward axis (with gravity), enough for drawing them; the
// game's logic needs only whether a system is alive.
//
// States: Play() starts a cycle (after `startDelay`), or resumes a paused system; it does nothing
// while the system emits. A non-looping system stops emitting at the end of its cycle. Stop()
// stops emitting (the particles live on) or also clears them. A system is alive while it emits
// or has particles, so it stops being alive exactly when its last particle would die; it is
// playing from Play() until then (or until Stop()). With `playOnAwake` a system plays each time
// its object becomes active; deactivation stops and clears it.
//
// Systems advance once per frame after LateUpdate (ParticleSimulation), by the frame's game time
// (or real time with `useUnscaledTime`) times `simulationSpeed`. Their random values come from a
// generator of their own, never from engine::Random, so particles never change the game's
// sequence of random numbers.
//
// The "withChildren" forms act on the system and every system on its active descendants.
//
// Each particle is drawn as a camera-facing quad of `texture` tinted by its colour; a system
// without a texture is not drawn (the window logs it once).

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Texture2D.h"

#include <cstdint>
#include <vector>

namespace engine {

class ParticleSimulation;

enum class ParticleSystemStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };
enum class ParticleSystemSimulationSpace { Local = 0, World = 1 };

// A value drawn between two bounds (equal bounds: a constant).
struct ParticleMinMax {
    float min = 0;
    float max = 0;
    constexpr ParticleMinMax() = default;
    constexpr ParticleMinMax(float constant) : min(constant), max(constant) {}
    constexpr ParticleMinMax(float low, float high) : min(low), max(high) {}

    static constexpr auto Fields() {
        return FieldList(Field("min", &ParticleMinMax::min), Field("max", &ParticleMinMax::max));
    }
};

struct ParticleBurst {
    float time = 0;
    int count = 30;
    int cycleCount = 1;
    float repeatInterval = 0.01f;

    static constexpr auto Fields() {
        using B = ParticleBurst;
        return FieldList(Field("time", &B::time), Field("count", &B::count), Field("cycleCount", &B::cycleCount),
                         Field("repeatInterval", &B::repeatInterval));
    }
};

struct Particle {
    Vector3 position;  // in the system's simulation space
    Vector3 velocity;
    float startLifetime = 0;
    float remainingLifetime = 0;
    float startSize = 1;
    Color32 startColor;
};

class ParticleSystem : public Behaviour {
public:
    // Cycles shorter than this count as this long.
    static constexpr float MIN_DURATION = 0.05f;

    float duration = 5;
    bool looping = true;
    bool playOnAwake = true;
    ParticleMinMax startDelay{0};
    ParticleMinMax startLifetime{5};
    ParticleMinMax startSpeed{5};
    ParticleMinMax startSize{1};
    Color startColor = Color::White();
    float gravityModifier = 0;
    float simulationSpeed = 1;
    bool useUnscaledTime = false;
    int maxParticles = 1000;
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    bool useAutoRandomSeed = true;
    std::uint32_t randomSeed = 0;  // used when useAutoRandomSeed is off

    bool emissionEnabled = true;
    ParticleMinMax rateOverTime{10};  // particles a second, drawn per cycle
    std::vector<ParticleBurst> bursts;
    Ref<Texture2D> texture;  // what each particle shows

    ~ParticleSystem() override;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleSystemStopBehavior stopBehavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    // Removes the particles (emission goes on).
    void Clear(bool withChildren = true);
    // Emits particles at once (also while not playing), up to maxParticles (and never more than
    // 100,000 in one system).
    void Emit(int count);

    bool IsAlive(bool withChildren = true) const;
    bool IsPlaying() const { return playing && !paused; }
    bool IsEmitting() const { return emitting; }
    bool IsPaused() const { return paused; }
    bool IsStopped() const { return !playing && !paused && particles.empty(); }

    // Seconds into the current cycle.
    float Time() const { return static_cast<float>(time); }
    int ParticleCount() const { return static_cast<int>(particles.size()); }
    const std::vector<Particle>& Particles() const { return particles; }

    // Advances by `deltaTime` seconds of the system's clock (before simulationSpeed), as the frame does.
    void Advance(float deltaTime);

    // Authored fields.
    static constexpr auto Fields() {
        using P = ParticleSystem;
        return FieldList(Field("duration", &P::duration), Field("looping", &P::looping), Field("playOnAwake", &P::playOnAwake),
                         Field("startDelay", &P::startDelay), Field("startLifetime", &P::startLifetime),
                         Field("startSpeed", &P::startSpeed), Field("startSize", &P::startSize),
                         Field("startColor", &P::startColor), Field("gravityModifier", &P::gravityModifier),
                         Field("simulationSpeed", &P::simulationSpeed), Field("useUnscaledTime", &P::useUnscaledTime),
                         Field("maxParticles", &P::maxParticles), Field("simulationSpace", &P::simulationSpace),
                         Field("useAutoRandomSeed", &P::useAutoRandomSeed), Field("randomSeed", &P::randomSeed),
                         Field("emissionEnabled", &P::emissionEnabled), Field("rateOverTime", &P::rateOverTime),
                         Field("bursts", &P::bursts), Field("texture", &P::texture));
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ParticleSimulation;

    void PlaySelf();
    void StopSelf(ParticleSystemStopBehavior stopBehavior);
    std::vector<ParticleSystem*> Family(bool withChildren) const;
    float Draw(ParticleMinMax range);
    float NextUnit();
    double Cycle() const;
    // Emits one particle born `age` seconds before the end of this step.
    void Spawn(double age);
    // How many more particles the system may hold.
    int Room() const;
    void EmitOver(double start, double end, bool lastOfCycle, double stepEnd);

    std::vector<Particle> particles;
    double time = 0;          // into the cycle
    double delayLeft = 0;
    double rateCarry = 0;     // fraction of a particle owed by the rate
    float rate = 0;           // drawn for the cycle
    std::uint32_t rng = 1;
    bool playing = false;
    bool emitting = false;
    bool paused = false;
    int listSlot = -1;
};

}  // namespace engine
