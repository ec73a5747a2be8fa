#pragma once
// A picture the UI draws: a named region of a texture with its size in pixels. A stand-in for the
// rendering layer's sprite until that exists; images and sprite sheets hold sprites by handle.

#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Rect.h"

#include <string>

namespace engine {

class UiSprite : public Object {
public:
    UiSprite(std::string spriteName, Vector2 pixelSize) : Object(std::move(spriteName)), size(pixelSize) {}

    Vector2 size;                // pixels
    std::string texture;         // address of the texture the sprite is cut from ("" when unknown)
    Rect uv{0, 0, 1, 1};         // region of that texture, in fractions of it
};

}  // namespace engine
