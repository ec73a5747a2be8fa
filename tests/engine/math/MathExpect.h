/*
 * Comparisons for use inside EXPECT_TRUE, which prints the attached message when one fails. The
 * Near overloads compare component by component, so the tolerance applies to each axis or channel
 * and not to the overall distance. A NaN in either value fails the check, since comparisons with
 * NaN are false.
 */
#pragma once
// Near-equality checks for the maths types, with readable failure messages.

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <gtest/gtest.h>

#include <cmath>

namespace mathtest {

inline ::testing::AssertionResult Near(engine::Vector3 a, engine::Vector3 b, float tolerance = 1e-5f) {
    if (std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance && std::fabs(a.z - b.z) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a << " is not within " << tolerance << " of " << b;
}

inline ::testing::AssertionResult Near(engine::Vector2 a, engine::Vector2 b, float tolerance = 1e-5f) {
    if (std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a << " is not within " << tolerance << " of " << b;
}

// Alpha counts as much as the colour channels.
inline ::testing::AssertionResult Near(engine::Color a, engine::Color b, float tolerance = 1e-5f) {
    if (std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance && std::fabs(a.b - b.b) <= tolerance &&
        std::fabs(a.a - b.a) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a << " is not within " << tolerance << " of " << b;
}

// Same rotation (q and -q count as the same).
inline ::testing::AssertionResult SameRotation(engine::Quaternion a, engine::Quaternion b, float tolerance = 1e-5f) {
    // Both quaternions are expected to have unit length. The dot product is then the cosine of
    // half the angle between the rotations, so the default tolerance of 1e-5 accepts a difference
    // of about half a degree.
    const float dot = std::fabs(engine::Quaternion::Dot(a, b));
    if (1.0f - dot <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a << " is not the rotation " << b << " (|dot| " << dot << ")";
}

}  // namespace mathtest
