#pragma once
// Remote document "planetConstructionRequirements": per level, the stage requirements and the
// initially unlocked stage of its constructions.

#include "engine/io/RecordField.h"

#include <string>
#include <vector>

struct ConstructionStagesRemoteData {
    int i = 0;                   // element index of the construction inside its level
    int u = 0;                   // the stage unlocked from the start
    std::vector<std::string> s;  // one requirement per stage, amount list format (resource keys)

    int ElementID() const { return i; }
    int InitiallyUnlockedStage() const { return u; }
    const std::vector<std::string>& ConstructionStages() const { return s; }

    static constexpr auto Fields() {
        using engine::Field;
        return engine::FieldList(Field("i", &ConstructionStagesRemoteData::i), Field("u", &ConstructionStagesRemoteData::u),
                                 Field("s", &ConstructionStagesRemoteData::s));
    }
};

struct LevelConstructionsRemoteData {
    std::string k;                               // level key
    std::vector<ConstructionStagesRemoteData> d;  // one entry per construction of that level

    const std::string& Key() const { return k; }
    const std::vector<ConstructionStagesRemoteData>& ConstructionsRemoteData() const { return d; }

    static constexpr auto Fields() {
        return engine::FieldList(engine::Field("k", &LevelConstructionsRemoteData::k),
                                 engine::Field("d", &LevelConstructionsRemoteData::d));
    }
};

struct PlanetData {
    std::vector<LevelConstructionsRemoteData> planetConstructionRequirements;

    static constexpr auto Fields() {
        return engine::FieldList(engine::Field("planetConstructionRequirements", &PlanetData::planetConstructionRequirements));
    }
};
