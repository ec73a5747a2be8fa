#pragma once
// A list of product amounts given together (a refinery tier's products, one loot alternative).

#include "core/assets/ProductInfo.h"
#include "engine/io/RecordField.h"

#include <vector>

struct Products {
    std::vector<ProductInfo> products;

    static constexpr auto Fields() { return engine::FieldList(engine::Field("products", &Products::products)); }
};
