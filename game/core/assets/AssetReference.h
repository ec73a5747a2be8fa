#pragma once
// An authored reference to an asset of the catalogue by its address, which stands for the
// asset's id. A reference without an address is invalid.

#include "engine/io/RecordField.h"

#include <string>

struct AssetReference {
    std::string address;

    bool RuntimeKeyIsValid() const { return !address.empty(); }
    std::string ToString() const { return "[" + address + "]"; }

    static constexpr auto Fields() { return engine::FieldList(engine::Field("address", &AssetReference::address)); }
};
