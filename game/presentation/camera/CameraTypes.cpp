/*
 * Enters the camera rig's component and data classes in the engine's type registry, each under its
 * own class name. The names are string literals, so renaming a C++ class leaves its registered
 * name unchanged until the string is edited too. Nothing is kept here between calls.
 */
#include "presentation/camera/CameraTypes.h"

#include "engine/assets/TypeRegistration.h"
#include "presentation/camera/CameraDepthTextureMode.h"
#include "presentation/camera/CameraManager.h"
#include "presentation/camera/CameraShake.h"
#include "presentation/camera/CameraShakeImpactData.h"
#include "presentation/camera/CameraShaker.h"
#include "presentation/camera/GameCamera.h"
#include "presentation/camera/VirtualCamera.h"

void RegisterCameraTypes() {
    using engine::TypeRegistry;
    TypeRegistry::Register<CameraManager>("CameraManager");
    TypeRegistry::Register<GameCamera>("GameCamera");
    TypeRegistry::Register<VirtualCamera>("VirtualCamera");
    TypeRegistry::Register<CameraShaker>("CameraShaker");
    TypeRegistry::Register<CameraShake>("CameraShake");
    TypeRegistry::Register<CameraShakeImpactData>("CameraShakeImpactData");
    TypeRegistry::Register<CameraDepthTextureMode>("CameraDepthTextureMode");
}
