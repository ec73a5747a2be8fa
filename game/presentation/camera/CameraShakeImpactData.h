#pragma once
// An authored camera impact: the shape of the shake and the haptic that goes with it.

#include "engine/assets/DataAsset.h"
#include "engine/io/RecordField.h"
#include "foundation/HapticTypes.h"
#include "presentation/camera/CameraShaker.h"

class CameraShakeImpactData : public engine::DataAsset {
public:
    CameraShaker::ShakeData shakeData;
    Quorvane::HapticTypes haptic = Quorvane::HapticTypes::LightImpact;
    float testInfluence = 1;

    // Editor action: shakes the running game's camera at testInfluence.
    void Test();

    static constexpr auto Fields();  // listed in CameraShakeImpactData.cpp
    using FieldsInSource = void;
};
