#pragma once
// A graphic showing a sprite (or a plain colour without one). A filled image shows only part of
// its rectangle: `fillAmount` (0..1) of it, cut straight from an edge (horizontal, vertical) or
// swept round a point (radial: a corner for 90 degrees, an edge's middle for 180, the centre for
// 360), from the origin named by `fillOrigin` (values of the Origin enumerations of the method),
// clockwise or not. The radial sweep is even in the rectangle's own proportions: a quarter of a
// 360 fill always ends at a corner. The fill changes what is drawn, not what catches pointers.
// A sliced image keeps the sprite's borders (Sprite::border) at their size in canvas units and
// stretches the middle.

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Graphic.h"
#include "engine/render/Sprite.h"

#include <vector>

namespace engine {

enum class ImageType { Simple = 0, Sliced = 1, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
enum class OriginHorizontal { Left = 0, Right = 1 };
enum class OriginVertical { Bottom = 0, Top = 1 };
enum class Origin90 { BottomLeft = 0, TopLeft = 1, TopRight = 2, BottomRight = 3 };
enum class Origin180 { Bottom = 0, Left = 1, Top = 2, Right = 3 };
enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

class Image : public Graphic {
public:
    Image() = default;

    Ref<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;

    float FillAmount() const { return fillAmount; }
    // Clamped to 0..1.
    void SetFillAmount(float value);

    // The sprite by its address.
    static constexpr auto Fields();  // listed in Image.cpp
    using FieldsInSource = void;

    // The drawn outline in the rectangle's own space, as a triangle fan around its first point
    // (the sweep's centre for a radial fill); empty when nothing shows.
    void GetDrawnPolygon(std::vector<Vector2>& polygon) const;

private:
    float fillAmount = 1;
};

}  // namespace engine
