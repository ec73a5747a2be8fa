#pragma once
// One movement tuning per movement type, for a pawn or raft kind.

#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"
#include "world/pawns/MovementData.h"
#include "world/pawns/MovementType.h"

struct MovementDatas {
    engine::Ref<MovementData> ground;
    engine::Ref<MovementData> water;
    engine::Ref<MovementData> hills;
    engine::Ref<MovementData> mountains;
    engine::Ref<MovementData> mountainTops;
    engine::Ref<MovementData> caves;
    engine::Ref<MovementData> lava;
    engine::Ref<MovementData> swamp;
    engine::Ref<MovementData> dungeon;
    engine::Ref<MovementData> vehicle;
    engine::Ref<MovementData> underwater;

    // The slot of the type (any other value: ground); null when that slot is not authored.
    MovementData* Get(MovementType type) const;

    static constexpr auto Fields() {
        using engine::Field;
        using M = MovementDatas;
        return engine::FieldList(Field("ground", &M::ground), Field("water", &M::water), Field("hills", &M::hills),
                                 Field("mountains", &M::mountains), Field("mountainTops", &M::mountainTops),
                                 Field("caves", &M::caves), Field("lava", &M::lava), Field("swamp", &M::swamp),
                                 Field("dungeon", &M::dungeon), Field("vehicle", &M::vehicle),
                                 Field("underwater", &M::underwater));
    }
};
