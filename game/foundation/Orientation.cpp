/*
 * Copies the transform's values once; its later movement is not followed.
 */
#include "foundation/Orientation.h"

#include "engine/core/Transform.h"

Orientation::Orientation(const engine::Transform& transform)
    : offset(transform.Position()), rotation(transform.EulerAngles()), scale(transform.LocalScale()) {}
