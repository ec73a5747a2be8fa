/*
 * Manages the pixel memory of a render texture and the program-wide active texture. Create, called
 * directly or through Fill, allocates the memory and Release gives it up, with the created flag
 * following along.
 */
#include "engine/render/RenderTexture.h"

#include "engine/core/Ref.h"

#include <algorithm>

namespace engine {
namespace {

Ref<RenderTexture>& ActiveRef() {
    static auto* active = new Ref<RenderTexture>();  // outlives every static object
    return *active;
}

}  // namespace

// Sizes below 1 are raised to 1, so Create allocates at least one pixel.
RenderTexture::RenderTexture(int w, int h, int depthBits, std::string textureName)
    : Texture(std::move(textureName), std::max(1, w), std::max(1, h)), depth(depthBits) {}

RenderTexture::~RenderTexture() = default;

bool RenderTexture::Create() {
    // A repeated call keeps the pixels already drawn.
    if (!created) {
        pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Color32{0, 0, 0, 0});
        created = true;
    }
    return true;
}

void RenderTexture::Release() {
    pixels.clear();
    // clear() alone would keep the capacity allocated.
    pixels.shrink_to_fit();
    created = false;
}

void RenderTexture::Fill(Color color) {
    Create();
    std::fill(pixels.begin(), pixels.end(), Color32::FromColor(color));
}

RenderTexture* RenderTexture::Active() { return ActiveRef().Get(); }

void RenderTexture::SetActive(RenderTexture* texture) { ActiveRef() = Ref<RenderTexture>(texture); }

}  // namespace engine
