#pragma once
// The fare of a ship's voyage.

#include "engine/assets/DataAsset.h"
#include "engine/io/RecordField.h"
#include "features/economy/ResourceInfo.h"

class VehicleTravelData : public engine::DataAsset {
public:
    ResourceInfo travelCost;

    const ResourceInfo& TravelCost() const { return travelCost; }

    static constexpr auto Fields();  // listed in VehicleTravelData.cpp
    using FieldsInSource = void;
};
