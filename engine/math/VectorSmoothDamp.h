#pragma once
// The critically damped spring of SmoothDamp for any vector type with ClampMagnitude, Dot and
// Zero (Vector2, Vector3): Mathf::SmoothDamp's formula per vector, never overshooting the target.

#include "engine/math/Mathf.h"

namespace engine::detail {

template <class V>
V SmoothDampVector(V current, V target, V& currentVelocity, float smoothTime, float maxSpeed, float deltaTime) {
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const V originalTarget = target;
    const float maxChange = maxSpeed * smoothTime;
    const V change = V::ClampMagnitude(current - target, maxChange);
    target = current - change;
    const V temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    V output = target + (change + temp) * decay;
    if (V::Dot(originalTarget - current, output - originalTarget) > 0.0f) {
        output = originalTarget;
        currentVelocity = V::Zero();
    }
    return output;
}

}  // namespace engine::detail
