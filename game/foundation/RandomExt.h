#pragma once
// Helpers on the engine's global random generator: saving and restoring its state, coin flips and
// points in boxes. Each member's number of 32-bit draws is part of its behaviour and given below.

#include "engine/core/Random.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <optional>
#include <vector>

namespace engine {
class Transform;
}

namespace RandomExt {

// The generator's state before seeding it with `seed` (no draw).
engine::RandomState InitState(int seed);
// Puts a saved state back (no draw).
void RestoreState(engine::RandomState state);
// The state before seeding with the game time in seconds * 100, rounded to the nearest integer
// (no draw).
engine::RandomState InitStateToTime();

// 1 draw: true when Value() is below `trueChance`.
bool Bool(float trueChance);
// 1 draw: -1 when Value() is above 0.5, else 1.
int MinusOrPlusOne();

// 3 draws, x then y then z, each Range(-size, size) halved: a point inside the box of that size
// centred on the origin.
engine::Vector3 RandomInsideBox(engine::Vector3 size);
// 3 draws: RandomInsideBox(size) rotated by `rot`.
engine::Vector3 RandomInsideBox(engine::Vector3 size, engine::Quaternion rot);
// 3 draws: RandomInsideBox of the unit size taken from the transform's local space to world space,
// a point inside the transform's unit box.
engine::Vector3 RandomInsideTransform(const engine::Transform& trans);

// `count` distinct integers from [min, max) in draw order, from a generator of its own seeded
// with `seed` (the global generator is not touched); values already drawn are drawn again.
// No result when |max - min| < count; an empty list for count <= 0. Reversed bounds draw from
// [max, min).
std::optional<std::vector<int>> GetRandomIndexes(int count, int max, int min, int seed);

}  // namespace RandomExt
