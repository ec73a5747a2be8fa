#pragma once
// Shakes the camera from authored scene events (bound to Shake), with its impact at strength 1.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"
#include "presentation/camera/CameraShakeImpactData.h"

class CameraShaker;

class CameraShake : public engine::Behaviour {
public:
    engine::Ref<CameraShakeImpactData> shakeData;

    void Shake();

    static constexpr auto Fields();  // listed in CameraShake.cpp
    using FieldsInSource = void;

protected:
    void Awake() override;

private:
    engine::Ref<CameraShaker> cameraShaker;
};
