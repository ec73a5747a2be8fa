#pragma once
// Sets the depth texture mode of the camera on the same object when the object is created.

#include "engine/core/Behaviour.h"
#include "engine/io/RecordField.h"
#include "engine/render/Camera.h"

class CameraDepthTextureMode : public engine::Behaviour {
public:
    engine::DepthTextureMode depthTextureMode = engine::DepthTextureMode::None;

    // Applies the field to the camera (also after an edit of the field).
    void Apply();

    static constexpr auto Fields();  // listed in CameraDepthTextureMode.cpp
    using FieldsInSource = void;

protected:
    void Awake() override { Apply(); }
};
