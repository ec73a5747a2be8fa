/*
 * Gibify walks the gibs in list order and takes the live ones through release, optional
 * reparenting and throw. The four engine hooks compare gibifyOn with their own moment, and the
 * gibified flag makes later calls return at once. A gib receives the group itself and draws its
 * fade times from it. Throw sums up to three impulses and derives most of the spin from that sum,
 * so a group with forces off gives no spin either.
 */
#include "world/level/GibGroup.h"

#include "engine/assets/TypeRegistry.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"

#include <cmath>

constexpr auto GibGroup::GibForceData::Fields() {
    using engine::Field;
    using F = GibForceData;
    return engine::FieldList(Field("enabled", &F::enabled), Field("sphericalForcePower", &F::sphericalForcePower),
                             Field("hemiSphericalForce", &F::hemiSphericalForce),
                             Field("worldForceDirection", &F::worldForceDirection),
                             Field("worldForcePower", &F::worldForcePower), Field("pivotalForcePivot", &F::pivotalForcePivot),
                             Field("pivotalForcePower", &F::pivotalForcePower));
}

constexpr auto GibGroup::GibTorqueData::Fields() {
    return engine::FieldList(engine::Field("enabled", &GibTorqueData::enabled),
                             engine::Field("torqueMultiplier", &GibTorqueData::torqueMultiplier));
}

constexpr auto GibGroup::GibDissolveData::Fields() {
    return engine::FieldList(engine::Field("delay", &GibDissolveData::delay),
                             engine::Field("duration", &GibDissolveData::duration));
}

constexpr auto GibGroup::GibParentingData::Fields() {
    using engine::Field;
    return engine::FieldList(Field("changeParent", &GibParentingData::changeParent),
                             Field("parentTransform", &GibParentingData::parentTransform),
                             Field("scaleAdjustment", &GibParentingData::scaleAdjustment));
}

constexpr auto GibGroup::Fields() {
    using engine::Field;
    using G = GibGroup;
    return engine::FieldList(Field("gibs", &G::gibs), Field("gibifyOn", &G::gibifyOn), Field("forces", &G::forces),
                             Field("torque", &G::torque), Field("dissolve", &G::dissolve), Field("parenting", &G::parenting));
}

void GibGroup::Awake() {
    if (gibifyOn == ExecuteOnType::Awake) Gibify();
}

void GibGroup::Start() {
    if (gibifyOn == ExecuteOnType::Start) Gibify();
}

void GibGroup::OnEnable() {
    if (gibifyOn == ExecuteOnType::Enable) Gibify();
}

void GibGroup::OnDisable() {
    if (gibifyOn == ExecuteOnType::Disable) Gibify();
}

void GibGroup::Gibify() {
    if (gibified) return;
    // Set before the loop, so a call that comes back here while the gibs are being released does
    // nothing.
    gibified = true;
    for (const auto& ref : gibs) {
        Gib* gib = ref.Get();
        if (!gib) continue;
        // Released first, because the body has to be dynamic by the time Throw adds its impulse.
        // Throw runs last, so it measures from the gib's place under its new parent.
        gib->Activate(this);
        if (parenting.changeParent) {
            const engine::Transform* anchor = parenting.parentTransform.Get();
            gib->transform()->SetParent(anchor ? anchor->Parent() : nullptr, false);
            const engine::Vector3 scale = gib->transform()->LocalScale();
            using Scale = GibParentingData::ScaleAdjustmentType;
            if (parenting.scaleAdjustment == Scale::AverageFromAxes) {
                // A local scale of (1, 2, 3) becomes 2 on each axis.
                const float average = (scale.x + scale.y + scale.z) / 3;
                gib->transform()->SetLocalScale({average, average, average});
            } else if (parenting.scaleAdjustment == Scale::Normalized) {
                // Gives the scale vector length 1 and keeps its proportions: (1, 1, 1) becomes
                // about 0.577 on each axis.
                gib->transform()->SetLocalScale(scale.Normalized());
            }
        }
        if (forces.enabled) Throw(*gib);
    }
}

void GibGroup::Throw(Gib& gib) {
    engine::Vector3 spherical = engine::Random::OnUnitSphere() * forces.sphericalForcePower.GetRandom();
    // Mirrors along the world's y axis, not the planet's up: (1, -2, 0) becomes (1, 2, 0).
    if (forces.hemiSphericalForce) spherical.y = std::abs(spherical.y);
    // The direction is not normalized, so its length scales the power: (0, 2, 0) with power 3
    // gives 6 upward.
    const engine::Vector3 world = forces.worldForceDirection * forces.worldForcePower.GetRandom();
    engine::Vector3 pivotal = engine::Vector3::Zero();
    if (const engine::Transform* pivot = forces.pivotalForcePivot.Get()) {
        const engine::MeshRenderer* renderer = gib.Renderer();
        const engine::Vector3 centre = renderer ? renderer->bounds().center : gib.transform()->Position();
        pivotal = (centre - pivot->Position()).Normalized() * forces.pivotalForcePower.GetRandom();
    }
    const engine::Vector3 force = spherical + world + pivotal;
    engine::Rigidbody* body = gib.Rigidbody();
    if (body) body->AddForce(force, engine::ForceMode::Impulse);
    if (torque.enabled) {
        const float spin = engine::Random::Range(-2.0f, 2.0f);
        const float m = torque.torqueMultiplier;
        // The horizontal force is crossed over to x and z, so a harder throw spins faster, and y
        // gets the random part. Force (4, 5, 2), spin 1 and multiplier 0.5 give (1, 0.5, 2).
        if (body) body->AddTorque(engine::Vector3{force.z * m, spin * m, force.x * m}, engine::ForceMode::Impulse);
    }
}

QV_TYPE_FIELDS(GibGroup)
