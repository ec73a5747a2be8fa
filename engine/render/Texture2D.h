#pragma once
// An image held in memory: width x height pixels, row 0 at the bottom. Pixels are kept as 8-bit
// RGBA; an RGB24 texture keeps alpha at 1 and an Alpha8 texture keeps colour at white. Changes
// count once Apply() is called (the drawing code uploads a texture whose Version() moved on).

#include "engine/math/Color.h"
#include "engine/render/Rect.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

enum class TextureFormat { Alpha8 = 1, RGB24 = 3, RGBA32 = 4 };

class Texture2D : public Texture {
public:
    // Sizes below 1 are taken as 1 (logged). New pixels are clear (0, 0, 0, 0), as the format allows.
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = true,
              std::string name = {});
    // An RGBA32 texture from 8-bit RGBA bytes whose rows run from the top, as image files store
    // them (what a PNG decoder gives). Missing bytes are taken as 0, extra ones are ignored.
    Texture2D(std::string name, int width, int height, std::span<const std::uint8_t> rgbaRowsFromTop);

    TextureFormat Format() const { return format; }
    bool HasMipChain() const { return mipChain; }
    // Levels of the mip chain: 1 without one.
    int MipmapCount() const;

    // Coordinates outside the texture are clamped to its edge.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color color);  // outside: ignored
    // Bottom row first, left to right.
    std::vector<Color> GetPixels() const;
    // Fails (logged) when the count is not width x height.
    bool SetPixels(const std::vector<Color>& colors);
    const std::vector<Color32>& GetPixels32() const { return pixels; }
    // The pixel at column x, row y counted from the top (as image files count), packed as
    // 0xRRGGBBAA; 0 outside the texture.
    std::uint32_t PixelAt(int x, int yFromTop) const;
    bool SetPixels32(std::vector<Color32> colors);

    // New size (and format); the pixels are cleared.
    bool Reinitialize(int width, int height, TextureFormat format, bool hasMipMap);

    // Copies the `source` area of the active render texture (RenderTexture::Active) into this
    // texture at (destX, destY); parts outside either are skipped. Without an active render
    // texture nothing is read (logged).
    void ReadPixels(Rect source, int destX, int destY, bool recalculateMipMaps = true);

    // Marks the pixels as final for drawing.
    void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);
    std::uint32_t Version() const { return version; }

private:
    Color32 Fit(Color32 c) const;

    std::vector<Color32> pixels;
    TextureFormat format;
    bool mipChain;
    std::uint32_t version = 0;
};

}  // namespace engine
