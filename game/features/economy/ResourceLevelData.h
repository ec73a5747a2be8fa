#pragma once
// A resource's tuning for one level; its short field names are also its keys in the remote
// resources document.

#include "engine/io/RecordField.h"
#include "foundation/RangeF.h"

#include <string>

struct ResourceLevelData {
    std::string l;  // level key this entry applies to
    int t = 0;      // required tool level: tools whose level is at least t harvest the node
    float h0 = 0;   // hit points of a node, minimum
    float h1 = 0;   // and maximum
    float r0 = 0;   // regrowth delay in seconds, minimum (0 or less: never regrows)
    float r1 = 0;   // and maximum
    float g0 = 0;   // yield factor (resources per point of damage), minimum
    float g1 = 0;   // and maximum

    ResourceLevelData() = default;
    // Leaves the level key empty.
    ResourceLevelData(int toolTier, RangeF health, RangeF regenerationRate, RangeF resourcesPerDamage)
        : t(toolTier),
          h0(health.min),
          h1(health.max),
          r0(regenerationRate.min),
          r1(regenerationRate.max),
          g0(resourcesPerDamage.min),
          g1(resourcesPerDamage.max) {}

    const std::string& LevelKey() const { return l; }
    int ToolTier() const { return t; }
    RangeF Health() const { return RangeF(h0, h1); }
    RangeF RegenerationRate() const { return RangeF(r0, r1); }
    RangeF ResourcesPerDamage() const { return RangeF(g0, g1); }

    static constexpr auto Fields() {
        using engine::Field;
        using R = ResourceLevelData;
        return engine::FieldList(Field("l", &R::l), Field("t", &R::t), Field("h0", &R::h0), Field("h1", &R::h1),
                                 Field("r0", &R::r0), Field("r1", &R::r1), Field("g0", &R::g0), Field("g1", &R::g1));
    }
};
