#pragma once
// A pawn's health tuning (authored or remote); its field names are the keys of the remote pawns
// document.

#include "engine/io/RecordField.h"
#include "foundation/RangeF.h"

struct PawnHealthData {
    float h0 = 0;   // least base health
    float h1 = 0;   // greatest base health
    float hrr = 0;  // regeneration divisor; 0 or less: no regeneration
    float hrd = 0;  // seconds of regeneration delay after a hit
    float hbd = 0;  // seconds the health bar stays after combat starts (pawns without regeneration)

    PawnHealthData() = default;
    PawnHealthData(RangeF healthRange, float regenerationRate, float regenerationDelay, float healthBarDisappearDelay)
        : h0(healthRange.min),
          h1(healthRange.max),
          hrr(regenerationRate),
          hrd(regenerationDelay),
          hbd(healthBarDisappearDelay) {}

    RangeF HealthRange() const { return RangeF(h0, h1); }
    float RegenerationRate() const { return hrr; }
    float RegenerationDelay() const { return hrd; }
    float HealthBarDisappearDelay() const { return hbd; }

    static constexpr auto Fields() {
        using engine::Field;
        using P = PawnHealthData;
        return engine::FieldList(Field("h0", &P::h0), Field("h1", &P::h1), Field("hrr", &P::hrr), Field("hrd", &P::hrd),
                                 Field("hbd", &P::hbd));
    }
};
