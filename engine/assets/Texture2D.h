#pragma once
// An image in memory: 8-bit RGBA pixels, rows from the top. Loaded by address from PNG files
// (decoded with stb_image) or made at run time; the renderer uploads what it needs from here.

#include "engine/core/Object.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class Texture2D : public Object {
public:
    // `pixels` holds width * height * 4 bytes (anything else is resized, filled with zeros).
    Texture2D(std::string name, int width, int height, std::vector<std::uint8_t> pixels);

    // Decodes a PNG image into RGBA; none, with the reason in `error`, when it is not one.
    static std::unique_ptr<Texture2D> DecodePng(std::span<const std::uint8_t> bytes, std::string name, std::string& error);

    int Width() const { return width; }
    int Height() const { return height; }
    std::span<const std::uint8_t> Pixels() const { return pixels; }
    // The pixel at column x, row y (from the top) as bytes r, g, b, a packed into 0xRRGGBBAA.
    std::uint32_t PixelAt(int x, int y) const;

private:
    int width;
    int height;
    std::vector<std::uint8_t> pixels;
};

}  // namespace engine
