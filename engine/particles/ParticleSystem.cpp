/*
 * Runs a particle system from play to the death of its last particle. Advance first ages and moves
 * the existing particles, then walks the remaining time through emission cycles; EmitOver turns
 * each stretch of a cycle into birth times, and Spawn creates particles already advanced to their
 * age. That order keeps newborns from being moved twice in one step. Random values come from one
 * generator per system, so changing the order of draws changes what a fixed seed produces.
 */
#include "engine/particles/ParticleSystem.h"
#include "engine/assets/TypeRegistry.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSimulation.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float GRAVITY = -9.81f;
// The most cycles one step runs through (a very long step of a short looping system).
constexpr int MAX_CYCLES_PER_STEP = 1000;
// The most particles one system holds, whatever its maxParticles says.
constexpr int PARTICLE_CEILING = 100000;

std::uint32_t Mix(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    // Zero is replaced because the xorshift in NextUnit can never leave it.
    return x ? x : 0x9e3779b9u;
}

std::uint32_t NextAutoSeed() {
    // The counter is shared by all systems, so automatic seeds depend on the order in which
    // systems start.
    static std::uint32_t counter = 0;
    return Mix(++counter);
}

}  // namespace

ParticleSystem::~ParticleSystem() { ParticleSimulation::Remove(this); }

float ParticleSystem::NextUnit() {
    if (rng == 0) rng = useAutoRandomSeed ? NextAutoSeed() : Mix(randomSeed);
    rng ^= rng << 13;
    rng ^= rng >> 17;
    rng ^= rng << 5;
    // The top 24 bits fit a float exactly, so the result stays in [0, 1) and cannot round up to 1.
    return static_cast<float>(rng >> 8) * (1.0f / 16777216.0f);
}

float ParticleSystem::Draw(ParticleMinMax range) {
    // A constant range uses up no random number, so widening one into a real range shifts the
    // later draws of a seeded system.
    if (range.min == range.max) return range.min;
    return range.min + (range.max - range.min) * NextUnit();
}

// The lower bound keeps a zero or negative duration from producing cycles that take no time.
double ParticleSystem::Cycle() const { return std::max(duration, MIN_DURATION); }

std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) const {
    // The system itself comes first and is skipped in the search results, so it is not handled
    // twice. The const_cast lets the const IsAlive share this list.
    std::vector<ParticleSystem*> family{const_cast<ParticleSystem*>(this)};
    if (withChildren)
        for (ParticleSystem* ps : gameObject()->GetComponentsInChildren<ParticleSystem>())
            if (ps != this) family.push_back(ps);
    return family;
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* ps : Family(withChildren)) ps->PlaySelf();
}

void ParticleSystem::PlaySelf() {
    // Resuming keeps the cycle time, the owed fraction and the generator state, so emission
    // carries on where it stopped.
    if (paused) {
        paused = false;
        return;
    }
    // Only emission blocks a restart. A system whose cycle has ended can start again while its old
    // particles live on.
    if (emitting) return;
    // Reseeding on each start makes a fixed seed repeat its draws, beginning with the delay and
    // then the rate.
    rng = useAutoRandomSeed ? NextAutoSeed() : Mix(randomSeed);
    playing = true;
    emitting = true;
    time = 0;
    rateCarry = 0;
    delayLeft = std::max(0.0f, Draw(startDelay));
    rate = std::max(0.0f, Draw(rateOverTime));
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior stopBehavior) {
    for (ParticleSystem* ps : Family(withChildren)) ps->StopSelf(stopBehavior);
}

void ParticleSystem::StopSelf(ParticleSystemStopBehavior stopBehavior) {
    playing = false;
    emitting = false;
    paused = false;
    time = 0;
    if (stopBehavior == ParticleSystemStopBehavior::StopEmittingAndClear) particles.clear();
}

void ParticleSystem::Pause(bool withChildren) {
    for (ParticleSystem* ps : Family(withChildren)) ps->paused = true;
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* ps : Family(withChildren)) ps->particles.clear();
}

int ParticleSystem::Room() const {
    // The outer max matters when maxParticles is lowered below the number already living: the room
    // is then 0, not negative.
    return std::max(0, std::min(maxParticles, PARTICLE_CEILING) - static_cast<int>(particles.size()));
}

void ParticleSystem::Emit(int count) {
    count = std::min(count, Room());
    for (int i = 0; i < count; ++i) Spawn(0);
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    for (const ParticleSystem* ps : Family(withChildren))
        if (ps->emitting || !ps->particles.empty()) return true;
    return false;
}

void ParticleSystem::Spawn(double age) {
    // Checked before drawing, so a full system does not use up random numbers.
    if (Room() == 0) return;
    Particle p;
    p.startLifetime = Draw(startLifetime);
    const float speed = Draw(startSpeed);
    p.startSize = Draw(startSize);
    p.startColor = Color32::FromColor(startColor);
    p.remainingLifetime = static_cast<float>(p.startLifetime - age);
    if (!(p.remainingLifetime > 0)) return;  // it would have died within this step
    const bool world = simulationSpace == ParticleSystemSimulationSpace::World;
    // Local particles are stored relative to the system. World particles take its position and
    // forward axis at spawn, so moving the system later does not carry them along.
    const Vector3 direction = world ? transform()->Forward() : Vector3::Forward();
    const Vector3 origin = world ? transform()->Position() : Vector3::Zero();
    const float a = static_cast<float>(age);
    p.velocity = direction * speed + Vector3{0, GRAVITY * gravityModifier * a, 0};
    p.position = origin + direction * (speed * a);
    particles.push_back(p);
}

void ParticleSystem::EmitOver(double from, double to, bool lastOfCycle, double stepEnd) {
    // `stepEnd` is the cycle time at the end of the step (ages are measured back from it).
    // Authored rates and counts may be huge: nothing is spawned, or looped over, beyond the room
    // left under maxParticles, and a count becomes an integer only once it is known to fit.
    if (!emissionEnabled) return;
    if (rate > 0) {
        const double before = rateCarry;
        rateCarry += rate * (to - from);
        const double due = std::floor(rateCarry);
        // With rate 10, 0.5 owed and a span of 0.16, rateCarry becomes 2.1: two particles are born
        // 0.05 and 0.15 after `from`, and 0.1 stays owed.
        const int count = static_cast<int>(std::min(due, static_cast<double>(Room())));
        for (int i = 1; i <= count; ++i) {
            const double born = from + (static_cast<double>(i) - before) / rate;
            Spawn(stepEnd - born);
        }
        // Subtracts what was due, not what was spawned, so births refused for lack of room are not
        // made up later.
        rateCarry -= due;
    }
    // Spans include their start but not their end, so a burst on the border between two spans
    // fires once, in the later one. The last span of a non-looping system has no successor and
    // therefore includes its end: a burst at 5 still fires with duration 5.
    for (const ParticleBurst& b : bursts) {
        if (Room() == 0) return;
        if (b.count <= 0) continue;
        const int cycles = std::max(b.cycleCount, 1);
        if (!(b.repeatInterval > 0)) {
            // Every cycle of the burst falls at its first time.
            if (b.time >= from && (b.time < to || (lastOfCycle && b.time <= to))) {
                // Multiplied as doubles, since count times cycles can exceed an int.
                const double wanted = static_cast<double>(b.count) * cycles;
                const int n = static_cast<int>(std::min(wanted, static_cast<double>(Room())));
                for (int k = 0; k < n; ++k) Spawn(stepEnd - b.time);
            }
            continue;
        }
        // The first cycle at or after `from`, then on while the cycles fall inside the span.
        const double skip = std::ceil((from - b.time) / b.repeatInterval);
        // For a burst at 1 repeating every 0.5 and `from` at 2.2, skip is ceil(2.4) = 3, so the
        // first time tried is 2.5. Limiting skip to the cycle count before the cast keeps a tiny
        // interval from overflowing the int.
        for (int c = skip > 0 ? static_cast<int>(std::min(skip, static_cast<double>(cycles))) : 0; c < cycles; ++c) {
            const double at = b.time + static_cast<double>(c) * b.repeatInterval;
            if (at < from) continue;
            // Repeat times only increase, so the first one past the span ends the search.
            if (!(at < to || (lastOfCycle && at <= to)) || Room() == 0) break;
            const int n = std::min(b.count, Room());
            for (int k = 0; k < n; ++k) Spawn(stepEnd - at);
        }
    }
}

void ParticleSystem::Advance(float deltaTime) {
    if (paused) return;
    if (!emitting && particles.empty()) {
        playing = false;
        return;
    }
    const double dt = static_cast<double>(deltaTime) * simulationSpeed;
    // Stops a zero, negative or NaN step before it changes any particle.
    if (!(dt > 0)) return;

    const float step = static_cast<float>(dt);
    const Vector3 gravity{0, GRAVITY * gravityModifier, 0};
    for (Particle& p : particles) {
        p.remainingLifetime -= step;
        // Velocity is updated before position, so the particle already moves with this step's
        // gravity.
        p.velocity = p.velocity + gravity * step;
        p.position = p.position + p.velocity * step;
    }
    std::erase_if(particles, [](const Particle& p) { return !(p.remainingLifetime > 0); });

    if (emitting) {
        double left = dt;
        // The delay consumes the step first: with 0.2 of delay left, a step of 0.5 emits over 0.3.
        const double used = std::min(delayLeft, left);
        delayLeft -= used;
        left -= used;
        // Cycle times are measured on a line that runs on past the cycle's end, so that ages
        // reach back across a wrap: `base` is where the current cycle starts on it.
        double base = 0;
        // With a cycle of 1, time 0.9 and 0.3 left, stepEnd is 1.2. After the wrap base is 1, so a
        // birth at 0.1 in the new cycle has age 0.2 - 0.1 = 0.1.
        const double stepEnd = time + left;
        // The cap bounds the work of a huge step; time left beyond it emits nothing.
        for (int cycles = 0; left > 0 && emitting && cycles < MAX_CYCLES_PER_STEP; ++cycles) {
            const double cycle = Cycle();
            const double span = std::min(left, cycle - time);
            const bool reachesEnd = time + span >= cycle;
            EmitOver(time, time + span, reachesEnd && !looping, stepEnd - base);
            time += span;
            left -= span;
            if (reachesEnd) {
                if (looping) {
                    base += cycle;
                    time = 0;
                    // Each new cycle draws its own rate, while rateCarry runs on across the wrap.
                    rate = std::max(0.0f, Draw(rateOverTime));
                } else {
                    time = cycle;
                    emitting = false;
                }
            }
        }
    }
    // Checked again because this step may have ended emission or removed the last particle.
    if (!emitting && particles.empty()) playing = false;
}

void ParticleSystem::OnEnable() {
    ParticleSimulation::Add(this);
    // Starts only this system; its descendants follow their own playOnAwake in their own OnEnable.
    if (playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
    ParticleSimulation::Remove(this);
    if (!IsDestroyed()) StopSelf(ParticleSystemStopBehavior::StopEmittingAndClear);
}

}  // namespace engine

QV_TYPE_FIELDS(engine::ParticleSystem)
