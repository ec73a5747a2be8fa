#pragma once
// Damped rotation follow (the gameplay camera's smooth turn).

#include "engine/math/Quaternion.h"

namespace QuaternionExt {

// One frame of a critically damped follow from `rot` towards `target`, on this frame's delta time.
// Each of the four components is damped on its own (with `deriv` as the caller's velocity state,
// kept between frames, and smooth time `time`), the result normalised and the part of `deriv`
// along the result removed. A target on the far side of the double cover is taken on the near
// side. With no time passing (delta below the smallest float) `rot` comes back and `deriv` stays.
engine::Quaternion SmoothDamp(engine::Quaternion rot, engine::Quaternion target, engine::Quaternion& deriv,
                              float time);

}  // namespace QuaternionExt
