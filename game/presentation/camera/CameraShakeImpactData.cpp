/*
 * Lists the fields of a shake impact for its type record; the asset's Test method is defined in
 * CameraShake.cpp.
 */
#include "presentation/camera/CameraShakeImpactData.h"

#include "engine/assets/TypeRegistry.h"

constexpr auto CameraShakeImpactData::Fields() {
    using engine::Field;
    using D = CameraShakeImpactData;
    return engine::FieldList(Field("shakeData", &D::shakeData), Field("haptic", &D::haptic),
                             Field("testInfluence", &D::testInfluence));
}

QV_TYPE_FIELDS(CameraShakeImpactData)
