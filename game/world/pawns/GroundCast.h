#pragma once
// The ground search that pawns and rafts share: a sphere cast toward the planet's centre whose
// hits are kept or mended (a hit that began inside its collider is replaced by a sideways ray
// into that collider), then the highest hit along the body's up and the nearest collider.

#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"

#include <cstdint>
#include <span>

struct GroundCastResult {
    int count = 0;                        // hits of the cast
    int kept = 0;                         // hits left after mending; the rest is valid only when > 0
    engine::RaycastHit best;              // highest along the body's up (the first on ties)
    engine::Collider* nearest = nullptr;  // collider of the hit nearest the origin (the first on ties)
};

// `buffer` bounds the number of hits the cast keeps.
GroundCastResult CastForGround(const engine::Transform& body, engine::Vector3 origin, float radius,
                               engine::Vector3 normal, float length, std::int32_t layerMask,
                               std::span<engine::RaycastHit> buffer);
