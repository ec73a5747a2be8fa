/*
 * A plain value record whose defaults already describe a usable white sun, with a field table that
 * pairs each member with its name in the record.
 */
#pragma once
// The sun light and ambient colour of an environment.

#include "engine/io/RecordField.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

struct LightingData {
    engine::Color color = engine::Color::White();
    engine::Vector3 rotation{50, 330, 0};  // Euler degrees of the sun light
    float intensity = 0.55f;
    float shadowStrength = 0.5f;  // 0..1
    engine::Color ambientColor = engine::Color::White();

    // A member added to the struct stays out of the table until it gets its own entry here.
    static constexpr auto Fields() {
        using engine::Field;
        return engine::FieldList(Field("color", &LightingData::color), Field("rotation", &LightingData::rotation),
                                 Field("intensity", &LightingData::intensity),
                                 Field("shadowStrength", &LightingData::shadowStrength),
                                 Field("ambientColor", &LightingData::ambientColor));
    }
};
