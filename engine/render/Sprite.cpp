/*
 * Builds sprites over part of a texture or over a whole one, and works out their box in world
 * units. Create checks its input and refers to the texture weakly; the public constructor takes
 * ownership and checks less. Both turn a normalised pivot into pixels, the form bounds() needs.
 */
#include "engine/render/Sprite.h"

#include "engine/core/Debug.h"

namespace engine {

Sprite::Sprite(std::string spriteName, Texture2D* texture, Rect rect, Vector2 pivotPixels, float ppu)
    : Object(std::move(spriteName)), image(texture), area(rect), pivot(pivotPixels), pixelsPerUnit(ppu) {}

Sprite::Sprite(std::string spriteName, std::unique_ptr<Texture2D> texture, Vector2 normalisedPivot, float ppu)
    : Object(std::move(spriteName)), owned(std::move(texture)), pixelsPerUnit(ppu > 0 ? ppu : 100) {
    // Taken from `owned`, since the parameter has been moved from by now. A null texture gives an
    // empty area.
    image = Ref<Texture2D>(owned.get());
    const float w = owned ? static_cast<float>(owned->Width()) : 0.0f;
    const float h = owned ? static_cast<float>(owned->Height()) : 0.0f;
    area = Rect(0, 0, w, h);
    pivot = Vector2{normalisedPivot.x * w, normalisedPivot.y * h};
}

std::unique_ptr<Sprite> Sprite::Create(Texture2D* texture, Rect rect, Vector2 pivot, float pixelsPerUnit) {
    if (!texture) {
        Debug::LogError("Sprite.Create: the texture is null.");
        return nullptr;
    }
    if (!(rect.width > 0 && rect.height > 0) || rect.x < 0 || rect.y < 0 || rect.x + rect.width > texture->Width() ||
        rect.y + rect.height > texture->Height()) {
        Debug::LogError("Sprite.Create: the rectangle is not inside the texture.", texture);
        return nullptr;
    }
    // Written as a negation so that NaN is refused too.
    if (!(pixelsPerUnit > 0)) {
        Debug::LogError("Sprite.Create: pixels per unit must be positive.", texture);
        return nullptr;
    }
    const Vector2 pivotPixels{pivot.x * rect.width, pivot.y * rect.height};
    return std::unique_ptr<Sprite>(new Sprite(texture->name, texture, rect, pivotPixels, pixelsPerUnit));
}

Bounds Sprite::bounds() const {
    const Vector3 size{area.width / pixelsPerUnit, area.height / pixelsPerUnit, 0};
    // The centre of the area measured from the pivot: 64 x 32 pixels with the pivot at (32, 0) and
    // 100 pixels per unit gives (0, 0.16).
    const Vector3 center{(area.width * 0.5f - pivot.x) / pixelsPerUnit, (area.height * 0.5f - pivot.y) / pixelsPerUnit, 0};
    return Bounds(center, size);
}

}  // namespace engine
