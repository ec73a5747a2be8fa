#pragma once
// Decodes PNG files from the content folder into textures (8-bit RGBA).
//
// The file's chunk list is checked before anything is decoded: a file without the PNG
// signature, whose first chunk is not a well-formed IHDR, whose chunks run past its end or that
// stops before IEND is refused, and so is an image wider or taller than MAX_PNG_SIDE or of more
// than MAX_PNG_PIXELS pixels. Decoding therefore never allocates more than the limits allow.

#include "engine/render/Texture2D.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

inline constexpr int MAX_PNG_SIDE = 8192;
inline constexpr std::int64_t MAX_PNG_PIXELS = 4096 * 4096;

// Pixels of a decoded image, 8-bit RGBA, rows from the top.
struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

// Decodes without touching engine state (the load worker calls it); false, with the reason in
// `error`, when the bytes are not a PNG image within the limits.
bool DecodePngImage(std::span<const std::uint8_t> bytes, DecodedImage& image, std::string& error);

// The texture of a decoded image (main thread).
std::unique_ptr<Texture2D> MakeTexture(DecodedImage image, std::string name);

// The decoded texture; none, with the reason in `error`, when the bytes are not a PNG image
// within the limits.
std::unique_ptr<Texture2D> DecodePng(std::span<const std::uint8_t> bytes, std::string name, std::string& error);

}  // namespace engine
