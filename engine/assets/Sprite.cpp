/*
 * Builds a sprite around a texture it owns and measures it in pixels, giving zero when there is no
 * texture.
 */
#include "engine/assets/Sprite.h"

namespace engine {

// A pixelsPerUnit of zero, below zero or NaN becomes 100.
Sprite::Sprite(std::string spriteName, std::unique_ptr<Texture2D> tex, Vector2 p, float ppu)
    : Object(std::move(spriteName)), texture(std::move(tex)), pivot(p), pixelsPerUnit(ppu > 0 ? ppu : 100) {}

Vector2 Sprite::Size() const {
    if (!texture) return Vector2{0, 0};
    return Vector2{static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
}

}  // namespace engine
