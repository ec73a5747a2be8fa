/*
 * Smooths a rotation by damping four components separately, then restoring unit length and
 * trimming the velocity to match.
 */
#include "foundation/QuaternionExt.h"

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector4.h"

namespace QuaternionExt {

using engine::Quaternion;
using engine::Vector4;

Quaternion SmoothDamp(Quaternion rot, Quaternion target, Quaternion& deriv, float time) {
    const float dt = engine::Time::DeltaTime();
    if (dt < engine::Mathf::Epsilon) return rot;

    // q and -q are the same rotation, so negating the target here makes the damping take the
    // shorter way round.
    if (Quaternion::Dot(rot, target) <= 0.0f) target = {-target.x, -target.y, -target.z, -target.w};

    namespace Mathf = engine::Mathf;
    const Vector4 damped{Mathf::SmoothDamp(rot.x, target.x, deriv.x, time, Mathf::Infinity, dt),
                         Mathf::SmoothDamp(rot.y, target.y, deriv.y, time, Mathf::Infinity, dt),
                         Mathf::SmoothDamp(rot.z, target.z, deriv.z, time, Mathf::Infinity, dt),
                         Mathf::SmoothDamp(rot.w, target.w, deriv.w, time, Mathf::Infinity, dt)};
    const Vector4 result = damped.Normalized();

    const Vector4 velocity{deriv.x, deriv.y, deriv.z, deriv.w};
    // Subtracts the velocity's projection on the result: with result (0, 0, 0, 1), velocity (0.1,
    // 0, 0, 0.2) is stored as (0.1, 0, 0, 0).
    const Vector4 tangent = velocity - result * (Vector4::Dot(velocity, result) / Vector4::Dot(result, result));
    deriv = {tangent.x, tangent.y, tangent.z, tangent.w};
    return {result.x, result.y, result.z, result.w};
}

}  // namespace QuaternionExt
