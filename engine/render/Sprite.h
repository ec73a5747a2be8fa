#pragma once
// An area of a texture drawn as a flat picture: its rectangle in the texture's pixels, its pivot
// (in pixels from the rectangle's minimum corner) and how many pixels make one world unit.
// A sprite refers to its texture by a weak handle, or owns it (a sprite loaded from an image).

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"
#include "engine/render/Rect.h"
#include "engine/render/Texture2D.h"

#include <memory>
#include <string>

namespace engine {

class Sprite : public Object {
public:
    // `pivot` is normalised in the rectangle ((0, 0) the minimum corner, (0.5, 0.5) the centre).
    // Null (logged) for a null texture, a rectangle that is empty or leaves the texture, or
    // pixels per unit that are not positive. The sprite is named after the texture.
    static std::unique_ptr<Sprite> Create(Texture2D* texture, Rect rect, Vector2 pivot, float pixelsPerUnit = 100);

    // A sprite of the whole texture, owning it.
    Sprite(std::string spriteName, std::unique_ptr<Texture2D> texture, Vector2 pivot = Vector2{0.5f, 0.5f},
           float pixelsPerUnit = 100);

    // Null once the texture is freed.
    Texture2D* texture() const { return image.Get(); }
    Rect rect() const { return area; }
    // Width and height in pixels.
    Vector2 Size() const { return area.Size(); }
    // In pixels from the rectangle's minimum corner.
    Vector2 Pivot() const { return pivot; }
    float PixelsPerUnit() const { return pixelsPerUnit; }
    // The edges that a sliced image keeps unstretched, in pixels: left (x), bottom (y), right (z)
    // and top (w). All 0: the sprite has no borders.
    Vector4 border;
    // In the sprite's local space (world units, the pivot at the origin).
    Bounds bounds() const;

private:
    Sprite(std::string spriteName, Texture2D* texture, Rect rect, Vector2 pivotPixels, float pixelsPerUnit);

    std::unique_ptr<Texture2D> owned;
    Ref<Texture2D> image;
    Rect area;
    Vector2 pivot;
    float pixelsPerUnit;
};

}  // namespace engine
