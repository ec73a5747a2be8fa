/*
 * Lists a sprite renderer's authored fields after the base's, and derives its local box from the
 * sprite.
 */
#include "engine/render/SpriteRenderer.h"
#include "engine/assets/TypeRegistry.h"

constexpr auto engine::SpriteRenderer::Fields() {
    using S = SpriteRenderer;
    return std::tuple_cat(Renderer::Fields(), FieldList(Field("sprite", &S::sprite), Field("color", &S::color),
                                                        Field("flipX", &S::flipX), Field("flipY", &S::flipY)));
}

namespace engine {

Bounds SpriteRenderer::LocalBounds() const {
    if (!sprite) return {};
    Bounds b = sprite->bounds();
    // Mirroring turns about the pivot, so only the centre moves: (0.5, 0.5) becomes (-0.5, 0.5).
    if (flipX) b.center.x = -b.center.x;
    if (flipY) b.center.y = -b.center.y;
    return b;
}

}  // namespace engine

QV_TYPE_FIELDS(engine::SpriteRenderer)
