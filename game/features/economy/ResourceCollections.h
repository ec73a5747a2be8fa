#pragma once
// The price sets of one refinery tier, scanned in order by the refinery's interface.

#include "features/economy/ResourceCollection.h"

#include <vector>

struct ResourceCollections {
    std::vector<ResourceCollection> resourceCollections;
};
