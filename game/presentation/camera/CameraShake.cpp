/*
 * Hands shake requests to the rig's shaker, from the scene component at full strength or from the
 * data asset at its own test influence. CameraDepthTextureMode's Apply is defined here too.
 */
#include "presentation/camera/CameraShake.h"

#include "presentation/camera/CameraManager.h"
#include "presentation/camera/CameraShaker.h"
#include "presentation/camera/CameraDepthTextureMode.h"
#include "engine/core/GameObject.h"

void CameraShakeImpactData::Test() {
    if (CameraManager* rig = CameraManager::I())
        if (CameraShaker* shaker = rig->Shaker()) shaker->Shake(this, testInfluence);
}

void CameraShake::Awake() {
    CameraManager* rig = CameraManager::I();
    // Looked up once: if no rig is available at this moment, the reference stays empty and later
    // Shake calls do nothing.
    cameraShaker = engine::Ref<CameraShaker>(rig ? rig->Shaker() : nullptr);
}

void CameraShake::Shake() {
    const CameraShakeImpactData* data = shakeData.Get();
    if (!data) return;
    if (CameraShaker* shaker = cameraShaker.Get()) shaker->Shake(data, 1);
}

void CameraDepthTextureMode::Apply() {
    if (engine::Camera* camera = gameObject()->GetComponent<engine::Camera>()) camera->depthTextureMode = depthTextureMode;
}

#include "engine/assets/TypeRegistry.h"

constexpr auto CameraShake::Fields() { return engine::FieldList(engine::Field("shakeData", &CameraShake::shakeData)); }
QV_TYPE_FIELDS(CameraShake)
