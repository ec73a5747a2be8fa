#include "presentation/camera/CameraDepthTextureMode.h"

#include "engine/assets/TypeRegistry.h"

QV_TYPE_FIELDS(CameraDepthTextureMode)
