#pragma once
// An armor piece's stats in force; its key in the remote armor stats document is "hb".

#include "engine/io/RecordField.h"

struct ArmorStatsData {
    float hb = 0;  // hit points added to the wearer's health

    ArmorStatsData() = default;
    explicit ArmorStatsData(float healthBuff) : hb(healthBuff) {}

    float HealthBuff() const { return hb; }

    static constexpr auto Fields() { return engine::FieldList(engine::Field("hb", &ArmorStatsData::hb)); }
};
