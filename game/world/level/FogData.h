/*
 * Holds fog settings whose defaults give white linear fog, with the field list that exposes them
 * to records.
 */
#pragma once
// The fog of an environment.

#include "engine/io/RecordField.h"
#include "engine/math/Color.h"
#include "engine/render/RenderSettings.h"

struct FogData {
    bool enabled = true;
    engine::FogMode mode = engine::FogMode::Linear;
    engine::Color color = engine::Color::White();
    // Linear fog grows from none at the start distance to full at the end: with 80 and 120, a
    // point at 100 is half fogged.
    float startDistance = 80;
    float endDistance = 120;

    static constexpr auto Fields() {
        using engine::Field;
        return engine::FieldList(Field("enabled", &FogData::enabled), Field("mode", &FogData::mode),
                                 Field("color", &FogData::color), Field("startDistance", &FogData::startDistance),
                                 Field("endDistance", &FogData::endDistance));
    }
};
