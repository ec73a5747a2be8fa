#pragma once
// The price sets of one refinery tier, scanned in order by the refinery's interface.

#include "engine/io/RecordField.h"
#include "features/economy/ResourceCollection.h"

#include <vector>

struct ResourceCollections {
    std::vector<ResourceCollection> resourceCollections;

    static constexpr auto Fields() {
        return engine::FieldList(engine::Field("resourceCollections", &ResourceCollections::resourceCollections));
    }
};
