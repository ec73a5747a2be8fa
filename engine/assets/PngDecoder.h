#pragma once
// Decodes PNG files from the content folder into textures (8-bit RGBA).

#include "engine/render/Texture2D.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace engine {

// The decoded texture; none, with the reason in `error`, when the bytes are not a PNG image.
std::unique_ptr<Texture2D> DecodePng(std::span<const std::uint8_t> bytes, std::string name, std::string& error);

}  // namespace engine
