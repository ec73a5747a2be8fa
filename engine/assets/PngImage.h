#pragma once
// PNG files decoded into textures (stb_image), for the asset catalogue's textures and sprites.

#include "engine/render/Texture2D.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace engine::PngImage {

// An RGBA32 texture of the image; none, with the reason in `error`, when the bytes are not a PNG.
std::unique_ptr<Texture2D> Decode(std::span<const std::uint8_t> bytes, std::string name, std::string& error);

}  // namespace engine::PngImage
