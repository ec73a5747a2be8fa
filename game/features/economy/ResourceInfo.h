#pragma once
// One resource with an amount (a requirement, a price entry, a gain).

#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"
#include "features/economy/ResourceData.h"

struct ResourceInfo {
    engine::Ref<::ResourceData> resourceData;
    int amount = 0;

    ResourceInfo() = default;
    ResourceInfo(engine::Ref<::ResourceData> resourceData, int amount) : resourceData(std::move(resourceData)), amount(amount) {}

    static constexpr auto Fields() {
        return engine::FieldList(engine::Field("resourceData", &ResourceInfo::resourceData),
                                 engine::Field("amount", &ResourceInfo::amount));
    }
};
