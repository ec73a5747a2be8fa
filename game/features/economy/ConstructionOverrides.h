#pragma once
// The remote stage requirements and initial stage of one construction of the current level.

#include "engine/io/RecordField.h"
#include "features/economy/ResourceCollection.h"

#include <vector>

struct ConstructionOverrides {
    int elementID = 0;               // the construction's element index
    int initiallyUnlockedStage = 0;  // the stage it starts at
    std::vector<ResourceCollection> stageRequirements;  // one set per stage; empty keeps the authored ones

    static constexpr auto Fields() {
        using engine::Field;
        return engine::FieldList(Field("elementID", &ConstructionOverrides::elementID),
                                 Field("initiallyUnlockedStage", &ConstructionOverrides::initiallyUnlockedStage),
                                 Field("stageRequirements", &ConstructionOverrides::stageRequirements));
    }
};
