#include "presentation/camera/CameraShakeImpactData.h"

#include "engine/assets/TypeRegistry.h"

QV_TYPE_FIELDS(CameraShakeImpactData)
