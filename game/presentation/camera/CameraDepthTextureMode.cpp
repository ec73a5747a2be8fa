/*
 * Lists the one field this component exposes; Apply is defined in CameraShake.cpp.
 */
#include "presentation/camera/CameraDepthTextureMode.h"

#include "engine/assets/TypeRegistry.h"

constexpr auto CameraDepthTextureMode::Fields() {
    return engine::FieldList(engine::Field("depthTextureMode", &CameraDepthTextureMode::depthTextureMode));
}

QV_TYPE_FIELDS(CameraDepthTextureMode)
