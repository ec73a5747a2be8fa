#pragma once
// A product with an amount.

#include "core/assets/ProductData.h"
#include "engine/core/Ref.h"

struct ProductInfo {
    engine::Ref<::ProductData> productData;
    int amount = 0;

    ProductInfo() = default;
    ProductInfo(engine::Ref<::ProductData> productData, int amount) : productData(std::move(productData)), amount(amount) {}
};
