#pragma once
// An area of a texture drawn as a flat picture: its rectangle in the texture's pixels, its pivot
// (in pixels from the rectangle's minimum corner) and how many pixels make one world unit.

#include "engine/math/Bounds.h"
#include "engine/math/Vector2.h"
#include "engine/render/Rect.h"
#include "engine/render/Texture2D.h"

#include <memory>
#include <string>

namespace engine {

class Sprite : public Object {
public:
    // `pivot` is normalised in the rectangle ((0, 0) the minimum corner, (0.5, 0.5) the centre).
    // Null (logged) for a null texture or a rectangle that is empty or leaves the texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot,
                                          float pixelsPerUnit = 100);

    const std::shared_ptr<Texture2D>& texture() const { return image; }
    Rect rect() const { return area; }
    Vector2 Pivot() const { return pivot; }
    float PixelsPerUnit() const { return pixelsPerUnit; }
    // In the sprite's local space (world units, the pivot at the origin).
    Bounds bounds() const;

    Sprite(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivotPixels, float pixelsPerUnit);

private:
    std::shared_ptr<Texture2D> image;
    Rect area;
    Vector2 pivot;
    float pixelsPerUnit;
};

}  // namespace engine
