#pragma once
// Decodes PNG files from the content folder into textures (8-bit RGBA).

#include "engine/render/Texture2D.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

// Pixels of a decoded image, 8-bit RGBA, rows from the top.
struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

// Decodes without touching engine state (the load worker calls it); false, with the reason in
// `error`, when the bytes are not a PNG image.
bool DecodePngImage(std::span<const std::uint8_t> bytes, DecodedImage& image, std::string& error);

// The texture of a decoded image (main thread).
std::unique_ptr<Texture2D> MakeTexture(DecodedImage image, std::string name);

// The decoded texture; none, with the reason in `error`, when the bytes are not a PNG image.
std::unique_ptr<Texture2D> DecodePng(std::span<const std::uint8_t> bytes, std::string name, std::string& error);

}  // namespace engine
