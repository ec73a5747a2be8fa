/*
 * Pairs a product reference with a count, as the element type of Products, and lists both for
 * reading from authored data.
 */
#pragma once
// A product with an amount.

#include "core/assets/ProductData.h"
#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"

struct ProductInfo {
    engine::Ref<::ProductData> productData;
    int amount = 0;

    ProductInfo() = default;
    // The parameters hide the members of the same name, so the moved value is the argument.
    ProductInfo(engine::Ref<::ProductData> productData, int amount) : productData(std::move(productData)), amount(amount) {}

    static constexpr auto Fields() {
        return engine::FieldList(engine::Field("productData", &ProductInfo::productData),
                                 engine::Field("amount", &ProductInfo::amount));
    }
};
