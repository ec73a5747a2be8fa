#pragma once
// A light: its type, colour, intensity and shadows. A directional light shines along its
// transform's forward axis.

#include "engine/core/Behaviour.h"
#include "engine/io/RecordField.h"
#include "engine/math/Color.h"

#include <vector>

namespace engine {

enum class LightType { Spot = 0, Directional = 1, Point = 2 };
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };

class Light : public Behaviour {
public:
    LightType type = LightType::Directional;
    Color color = Color::White();
    float intensity = 1;
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 1;
    float range = 10;
    float spotAngle = 30;
    int cullingMask = -1;

    ~Light() override;

    // Authored fields.
    static constexpr auto Fields();  // listed in Light.cpp
    using FieldsInSource = void;

    // Running lights, in the order they started running.
    static std::vector<Light*> ActiveLights();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int listSlot = -1;
};

}  // namespace engine
