#pragma once
// Draws a sprite (held by a weak handle) in the object's x-y plane, tinted by `color`, optionally
// mirrored.

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

#include <tuple>


namespace engine {

class SpriteRenderer : public Renderer {
public:
    SpriteRenderer() : Renderer(RendererKind::Sprite) {}

    Ref<Sprite> sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;

    // Authored fields.
    static constexpr auto Fields();  // listed in SpriteRenderer.cpp
    using FieldsInSource = void;

protected:
    Bounds LocalBounds() const override;
};

}  // namespace engine
