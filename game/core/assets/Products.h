#pragma once
// A list of product amounts given together (a refinery tier's products, one loot alternative).

#include "core/assets/ProductInfo.h"

#include <vector>

struct Products {
    std::vector<ProductInfo> products;
};
