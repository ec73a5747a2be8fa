#pragma once
// What pawns and rafts share of moving over a planet: the ground search, a sphere cast toward the
// planet's centre whose hits are kept or mended (a hit that began inside its collider is replaced
// by a sideways ray into that collider), then the highest hit along the body's up and the nearest
// collider; and the rest of a fixed step, which damps, adds the input, caps the speed, snaps to
// the ground or falls, and turns the body upright.

#include "core/assets/AssetData.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"

#include <cstdint>
#include <optional>
#include <span>

class MovementData;
class PawnHealth;
class Planet;
enum class MovementType : std::int32_t;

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

// One fixed step of the body after its ground search; `input` is the latched move request, left
// out when `inputAllowed` is false. Returns the body's new velocity in its own frame.
engine::Vector3 StepOverPlanet(engine::Rigidbody& body, const engine::Transform& frame, const Planet& planet,
                               const MovementData& data, engine::Vector3 normal, const engine::RaycastHit* ground,
                               engine::Vector3 input, bool inputAllowed, float groundClippingRadius, float dt);

// The movement type that ground of this layer (not water) asks for, the first matching layer
// mask deciding: hills, mountains, mountain tops, caves, lava, swamp or poison (Swamp), dungeons,
// underwater, else Grounded. None for a ship's deck (the vehicle layer), which each body handles.
std::optional<MovementType> LandMovementType(int layer, const AssetData::LayerMasks& layers);

// Ground of the lava layer sets the Fire debuff on `health`, else of the poison layer the Poison
// debuff; nothing without a health.
void ApplyGroundDebuffs(PawnHealth* health, int layer, const AssetData::LayerMasks& layers);
