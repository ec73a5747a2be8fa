#pragma once
// A tool's stats in force; its short field names are also its keys in the remote tool stats
// document.

#include "engine/io/RecordField.h"
#include "foundation/RangeF.h"

struct ToolStatsData {
    float c0 = 0, c1 = 0;    // cooldown between uses, seconds
    float hd0 = 0, hd1 = 0;  // delay before the tool is put away after an action, seconds
    float d0 = 0, d1 = 0;    // damage per hit
    float ku0 = 0, ku1 = 0;  // upward knockback of a melee hit
    float kb0 = 0, kb1 = 0;  // backward knockback of a melee hit
    float hb = 0;            // hit points added to the holder's health

    ToolStatsData() = default;
    ToolStatsData(RangeF cooldown, RangeF holsterDelay, RangeF damage, RangeF knockbackUp, RangeF knockbackBack,
                  float healthBuff)
        : c0(cooldown.min),
          c1(cooldown.max),
          hd0(holsterDelay.min),
          hd1(holsterDelay.max),
          d0(damage.min),
          d1(damage.max),
          ku0(knockbackUp.min),
          ku1(knockbackUp.max),
          kb0(knockbackBack.min),
          kb1(knockbackBack.max),
          hb(healthBuff) {}

    RangeF Cooldown() const { return RangeF(c0, c1); }
    RangeF HolsterDelay() const { return RangeF(hd0, hd1); }
    RangeF Damage() const { return RangeF(d0, d1); }
    RangeF KnockbackUp() const { return RangeF(ku0, ku1); }
    RangeF KnockbackBack() const { return RangeF(kb0, kb1); }
    float HealthBuff() const { return hb; }

    static constexpr auto Fields() {
        using engine::Field;
        using T = ToolStatsData;
        return engine::FieldList(Field("c0", &T::c0), Field("c1", &T::c1), Field("hd0", &T::hd0), Field("hd1", &T::hd1),
                                 Field("d0", &T::d0), Field("d1", &T::d1), Field("ku0", &T::ku0), Field("ku1", &T::ku1),
                                 Field("kb0", &T::kb0), Field("kb1", &T::kb1), Field("hb", &T::hb));
    }
};
