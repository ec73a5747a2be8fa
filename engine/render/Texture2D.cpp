/*
 * Keeps an image as one array of 8-bit RGBA pixels, where pixel (x, y) lies at y * width + x. The
 * constructors and Reinitialize size the array to width times height, and the setters keep that
 * length, so the index arithmetic elsewhere can rely on it. Colours set later pass through Fit,
 * which forces the channels the format lacks. Writing pixels does not move the version; Apply
 * does, and the renderer compares that number to decide on an upload.
 */
#include "engine/render/Texture2D.h"

#include "engine/core/Debug.h"
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace engine {
namespace {

int AtLeastOne(int size, const char* what) {
    if (size >= 1) return size;
    Debug::LogErrorFormat("Texture {0} {1} is out of range; 1 is used.", what, size);
    return 1;
}

}  // namespace

Texture2D::Texture2D(int w, int h, TextureFormat textureFormat, bool hasMipChain, std::string textureName)
    : Texture(std::move(textureName), AtLeastOne(w, "width"), AtLeastOne(h, "height")),
      format(textureFormat),
      mipChain(hasMipChain) {
    // Filled in the body because Fit reads format, which must be set by then; an RGB24 texture
    // thus starts as opaque black.
    pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Fit(Color32{0, 0, 0, 0}));
}

Texture2D::Texture2D(std::string textureName, int w, int h, std::span<const std::uint8_t> rgbaRowsFromTop)
    : Texture2D(w, h, TextureFormat::RGBA32, false, std::move(textureName)) {
    for (int row = 0; row < height; ++row) {
        // With a height of 2, the first source row goes to y = 1 and the second to y = 0.
        const int y = height - 1 - row;  // stored from the bottom
        for (int x = 0; x < width; ++x) {
            const std::size_t at = (static_cast<std::size_t>(row) * width + x) * 4;
            Color32 c{0, 0, 0, 0};
            // A pixel is taken only when its four bytes are all there; one cut off in the middle
            // stays clear as a whole.
            if (at + 3 < rgbaRowsFromTop.size())
                c = {rgbaRowsFromTop[at], rgbaRowsFromTop[at + 1], rgbaRowsFromTop[at + 2], rgbaRowsFromTop[at + 3]};
            pixels[static_cast<std::size_t>(y) * width + x] = c;
        }
    }
}

int Texture2D::MipmapCount() const {
    if (!mipChain) return 1;
    const auto largest = static_cast<unsigned>(std::max(width, height));
    // The bit width counts the halvings down to 1: 256 x 64 gives 9 levels, and a largest side of
    // 5 gives 3 (5, 2, 1).
    return static_cast<int>(std::bit_width(largest));
}

Color32 Texture2D::Fit(Color32 c) const {
    switch (format) {
        case TextureFormat::RGB24: c.a = 255; break;
        case TextureFormat::Alpha8: c.r = c.g = c.b = 255; break;
        case TextureFormat::RGBA32: break;
    }
    return c;
}

Color Texture2D::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    return pixels[static_cast<std::size_t>(y) * width + x].ToColor();
}

void Texture2D::SetPixel(int x, int y, Color color) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    pixels[static_cast<std::size_t>(y) * width + x] = Fit(Color32::FromColor(color));
}

std::uint32_t Texture2D::PixelAt(int x, int yFromTop) const {
    if (x < 0 || yFromTop < 0 || x >= width || yFromTop >= height) return 0;
    const Color32 c = pixels[static_cast<std::size_t>(height - 1 - yFromTop) * width + x];
    // Built by shifts, so the result does not depend on byte order: opaque red is 0xFF0000FF.
    return (std::uint32_t{c.r} << 24) | (std::uint32_t{c.g} << 16) | (std::uint32_t{c.b} << 8) | std::uint32_t{c.a};
}

std::vector<Color> Texture2D::GetPixels() const {
    std::vector<Color> out;
    out.reserve(pixels.size());
    for (const Color32 p : pixels) out.push_back(p.ToColor());
    return out;
}

bool Texture2D::SetPixels(const std::vector<Color>& colors) {
    if (colors.size() != pixels.size()) {
        Debug::LogError("SetPixels: the number of pixels does not match the texture's size.", this);
        return false;
    }
    for (std::size_t i = 0; i < colors.size(); ++i) pixels[i] = Fit(Color32::FromColor(colors[i]));
    return true;
}

bool Texture2D::SetPixels32(std::vector<Color32> colors) {
    if (colors.size() != pixels.size()) {
        Debug::LogError("SetPixels32: the number of pixels does not match the texture's size.", this);
        return false;
    }
    for (Color32& c : colors) c = Fit(c);
    // The list was passed by value, so it can be fitted in place and moved in without another
    // copy.
    pixels = std::move(colors);
    return true;
}

bool Texture2D::Reinitialize(int w, int h, TextureFormat textureFormat, bool hasMipMap) {
    // A refused size leaves the old pixels, size and format untouched, unlike the constructor,
    // which raises it to 1.
    if (w < 1 || h < 1) {
        Debug::LogError("Texture2D.Reinitialize: the size is out of range.", this);
        return false;
    }
    width = w;
    height = h;
    format = textureFormat;
    mipChain = hasMipMap;
    pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Fit(Color32{0, 0, 0, 0}));
    return true;
}

void Texture2D::ReadPixels(Rect source, int destX, int destY, bool) {
    const RenderTexture* from = RenderTexture::Active();
    if (!from || !from->IsCreated()) {
        Debug::LogError("ReadPixels: there is no active render texture to read from.", this);
        return;
    }
    // The corner is floored, not cut off, so -0.5 becomes column -1 and is skipped instead of
    // landing on column 0.
    const int sx = static_cast<int>(std::floor(source.x));
    const int sy = static_cast<int>(std::floor(source.y));
    const int sw = static_cast<int>(source.width);
    const int sh = static_cast<int>(source.height);
    const auto& src = from->Pixels();
    for (int row = 0; row < sh; ++row) {
        const int fy = sy + row, ty = destY + row;
        if (fy < 0 || fy >= from->Height() || ty < 0 || ty >= height) continue;
        for (int col = 0; col < sw; ++col) {
            const int fx = sx + col, tx = destX + col;
            if (fx < 0 || fx >= from->Width() || tx < 0 || tx >= width) continue;
            // Rows are copied without a flip, as both images start at the bottom; Fit adapts the
            // colour to this texture's format.
            pixels[static_cast<std::size_t>(ty) * width + tx] = Fit(src[static_cast<std::size_t>(fy) * from->Width() + fx]);
        }
    }
}

void Texture2D::Apply(bool, bool) { ++version; }

}  // namespace engine
