/*
 * Lists the tuning values of a movement asset by name, pairing each name with its member so that
 * generic code can reach them.
 */
#include "world/pawns/MovementData.h"

#include "engine/assets/TypeRegistry.h"

constexpr auto MovementData::Fields() {
    using engine::Field;
    using M = MovementData;
    // A member missing here stays out of the field list. The return type is deduced, so code that
    // uses the list must stand below this body.
    return engine::FieldList(
        Field("acceleration", &M::acceleration), Field("maxVelocity", &M::maxVelocity), Field("damping", &M::damping),
        Field("alignmentSpeed", &M::alignmentSpeed), Field("groundCheckLength", &M::groundCheckLength),
        Field("groundCheckRadius", &M::groundCheckRadius), Field("followSpeed", &M::followSpeed),
        Field("turnSpeed", &M::turnSpeed), Field("skinOffsetOrientation", &M::skinOffsetOrientation),
        Field("bodyColliderHeight", &M::bodyColliderHeight), Field("bodyColliderCenter", &M::bodyColliderCenter),
        Field("cameraOrientationUp", &M::cameraOrientationUp),
        Field("cameraOrientationDown", &M::cameraOrientationDown), Field("cameraOffsetSpeed", &M::cameraOffsetSpeed),
        Field("fogDistanceMultiplier", &M::fogDistanceMultiplier));
}

QV_TYPE_FIELDS(MovementData)
