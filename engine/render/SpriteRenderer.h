#pragma once
// Draws a sprite in the object's x-y plane, tinted by `color`, optionally mirrored.

#include "engine/math/Color.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

#include <memory>

namespace engine {

class SpriteRenderer : public Renderer {
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;

protected:
    Bounds LocalBounds() const override;
};

}  // namespace engine
