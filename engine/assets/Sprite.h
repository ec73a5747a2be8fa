#pragma once
// A picture for the UI and for world-space widgets: a whole texture with a pivot (0..1 from the
// bottom left, default the centre) and a size in world units of `PixelsPerUnit` pixels each.
// A sprite loaded by address owns its texture.

#include "engine/assets/Texture2D.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"

#include <memory>
#include <string>

namespace engine {

class Sprite : public Object {
public:
    Sprite(std::string name, std::unique_ptr<Texture2D> texture, Vector2 pivot = Vector2{0.5f, 0.5f}, float pixelsPerUnit = 100);

    Texture2D* Texture() const { return texture.get(); }
    Vector2 Pivot() const { return pivot; }
    float PixelsPerUnit() const { return pixelsPerUnit; }
    // Width and height in pixels.
    Vector2 Size() const;

private:
    std::unique_ptr<Texture2D> texture;
    Vector2 pivot;
    float pixelsPerUnit;
};

}  // namespace engine
