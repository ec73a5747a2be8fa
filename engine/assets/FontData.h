#pragma once
// The bytes of a font file loaded by address (TrueType or OpenType, as it is on disk), for the
// UI layer to rasterise.

#include "engine/core/Object.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

class FontData : public Object {
public:
    FontData(std::string name, std::vector<std::uint8_t> bytes) : Object(std::move(name)), bytes(std::move(bytes)) {}

    std::span<const std::uint8_t> Bytes() const { return bytes; }

private:
    std::vector<std::uint8_t> bytes;
};

}  // namespace engine
