#include "engine/render/Sprite.h"

#include "engine/core/Debug.h"

namespace engine {

Sprite::Sprite(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivotPixels, float ppu)
    : Object(texture ? texture->name : std::string()), image(std::move(texture)), area(rect), pivot(pivotPixels),
      pixelsPerUnit(ppu) {}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot, float pixelsPerUnit) {
    if (!texture) {
        Debug::LogError("Sprite.Create: the texture is null.");
        return nullptr;
    }
    if (!(rect.width > 0 && rect.height > 0) || rect.x < 0 || rect.y < 0 || rect.x + rect.width > texture->Width() ||
        rect.y + rect.height > texture->Height()) {
        Debug::LogError("Sprite.Create: the rectangle is not inside the texture.", texture.get());
        return nullptr;
    }
    if (!(pixelsPerUnit > 0)) {
        Debug::LogError("Sprite.Create: pixels per unit must be positive.", texture.get());
        return nullptr;
    }
    const Vector2 pivotPixels{pivot.x * rect.width, pivot.y * rect.height};
    return std::make_shared<Sprite>(std::move(texture), rect, pivotPixels, pixelsPerUnit);
}

Bounds Sprite::bounds() const {
    const Vector3 size{area.width / pixelsPerUnit, area.height / pixelsPerUnit, 0};
    const Vector3 center{(area.width * 0.5f - pivot.x) / pixelsPerUnit, (area.height * 0.5f - pivot.y) / pixelsPerUnit, 0};
    return Bounds(center, size);
}

}  // namespace engine
