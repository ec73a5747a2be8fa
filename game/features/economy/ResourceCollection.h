#pragma once
// One set of resources required or given together (a construction stage's requirements, a
// refinery tier's price).

#include "engine/io/RecordField.h"
#include "features/economy/ResourceInfo.h"

#include <vector>

struct ResourceCollection {
    std::vector<ResourceInfo> resources;

    static constexpr auto Fields() { return engine::FieldList(engine::Field("resources", &ResourceCollection::resources)); }
};
