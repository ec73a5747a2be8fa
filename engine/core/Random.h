#pragma once
// The game's one global random generator: Marsaglia's xorshift128 on four 32-bit words.
//
// Everything the game draws comes from here, and levels seed it, so the number of 32-bit draws
// each call consumes is part of its behaviour. It is fixed per call and given below; there is no
// rejection sampling anywhere. Main thread only.
//
// Seeding (InitState): s0 = seed, s1 = s0 * 1812433253 + 1, s2 = s1 * 1812433253 + 1,
// s3 = s2 * 1812433253 + 1, in unsigned 32-bit arithmetic. At program start the state is that of
// InitState(0).
//
// One draw: t = s0 ^ (s0 << 11); s0 = s1; s1 = s2; s2 = s3; s3 = s3 ^ (s3 >> 19) ^ t ^ (t >> 8);
// the draw is the new s3.

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <vector>

namespace engine {

struct RandomState {
    std::uint32_t s0 = 0;
    std::uint32_t s1 = 0;
    std::uint32_t s2 = 0;
    std::uint32_t s3 = 0;
    friend bool operator==(const RandomState&, const RandomState&) = default;
};

namespace Random {

// Seeds the generator as described above (no draw).
void InitState(int seed);
// The generator's four words, to be put back with SetState (no draw).
RandomState State();
// An all-zero state would stay zero forever; it is replaced by the state of InitState(0).
void SetState(RandomState state);

// 1 draw: the top 23 bits of the draw divided by 2^23 - 1, so 0 and 1 both occur.
float Value();
// 1 draw: Value() t mapped as (1 - t) * min + t * max, kept within the two bounds, so both ends
// are included and min == max gives min. Reversed bounds work the same way.
float Range(float min, float max);
// 1 draw, always (also when min == max, which gives min):
//   min < max: min + draw % (max - min), in [min, max);
//   min > max: min - draw % (min - max), in (max, min] (the first bound is included, the second
//              excluded, as in the ordered case);
// The difference is taken in unsigned 32-bit arithmetic, so the full int range works.
int Range(int min, int max);

// 3 draws: z = Range(-1, 1), angle = Range(0, 2 pi), radius = cbrt(Value()); uniform in the ball.
Vector3 InsideUnitSphere();
// 2 draws: z = Range(-1, 1), angle = Range(0, 2 pi); uniform on the sphere, length 1.
Vector3 OnUnitSphere();
// 2 draws: angle = Range(0, 2 pi), radius = sqrt(Value()); uniform in the disc.
Vector2 InsideUnitCircle();
// 3 draws each: uniformly distributed rotation (Shoemake's method from u1, u2, u3 = three
// Value() draws in that order). Both give the same result for the same state.
Quaternion Rotation();
Quaternion RotationUniform();

// Test hooks.
// Number of 32-bit draws since program start (scripted draws count too; seeding never resets it).
std::uint64_t DrawCount();
// The next raw 32-bit draws come from `draws`, in order; the generator's state does not move
// while they last and it resumes where it was afterwards. Replaces any draws still scripted; an
// empty list cancels them. Seeding and SetState leave scripted draws in place.
void ScriptDraws(std::vector<std::uint32_t> draws);

}  // namespace Random
}  // namespace engine
