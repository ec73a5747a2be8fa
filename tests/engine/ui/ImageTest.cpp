/*
 * Checks how an image's type, fill method, origin, direction and amount shape the polygon it
 * draws. One 200 x 100 image is run through a table of cases, each judged by the share of the area
 * that remains and by the polygon's last vertex. The vertex is needed because cuts from opposite
 * sides can leave the same area.
 */
#include "engine/math/MathExpect.h"
#include "engine/ui/UiFixture.h"

#include <cmath>
#include <vector>

using engine::FillMethod;
using engine::Image;
using engine::ImageType;
using engine::Vector2;
using mathtest::Near;

namespace {

// Shoelace formula: the cross products of successive vertices add up to twice the signed area, and
// the modulo closes the last edge back to the first. For the full rectangle each edge gives 10000,
// so 40000 halves to 20000, the divisor used in the test. Taking the absolute value makes the
// winding order irrelevant.
float Area(const std::vector<Vector2>& polygon) {
    float twice = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Vector2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::fabs(twice) * 0.5f;
}

class ImageTest : public uitest::UiTest {};

TEST_F(ImageTest, FillAmountsCutTheDrawnShape) {
    struct Case {
        ImageType type;
        FillMethod method;
        int origin;
        bool clockwise;
        float fill;
        float areaFraction;  // of the 200 x 100 rectangle
        // Where the cut ends. With Vertical, origin 1 and fill 0.4, 40 of the 100 units are kept
        // below the top edge at 50, so y is 10.
        Vector2 lastPoint;
    };
    const Case cases[] = {
        {ImageType::Simple, FillMethod::Horizontal, 0, true, 0.3f, 1, {100, -50}},
        {ImageType::Filled, FillMethod::Horizontal, 0, true, 0.25f, 0.25f, {-50, -50}},   // from the left
        {ImageType::Filled, FillMethod::Horizontal, 1, true, 0.25f, 0.25f, {100, -50}},   // from the right
        {ImageType::Filled, FillMethod::Vertical, 1, true, 0.4f, 0.4f, {100, 10}},        // from the top
        {ImageType::Filled, FillMethod::Radial360, 2, true, 0.125f, 0.125f, {100, 50}},   // top, clockwise
        {ImageType::Filled, FillMethod::Radial360, 0, true, 0.25f, 0.25f, {-100, 0}},     // bottom, clockwise
        {ImageType::Filled, FillMethod::Radial360, 0, false, 0.25f, 0.25f, {100, 0}},     // bottom, counter
        {ImageType::Filled, FillMethod::Radial360, 1, true, 1, 1, {100, 0}},              // a full turn
        {ImageType::Filled, FillMethod::Radial90, 0, true, 0.5f, 0.5f, {100, 50}},        // bottom left
        {ImageType::Filled, FillMethod::Radial180, 0, true, 0.5f, 0.5f, {0, 50}},         // bottom
        {ImageType::Filled, FillMethod::Radial180, 1, false, 1, 1, {-100, 50}},          // left, counter
    };
    Image* image = MakeImage("Bar", MakeCanvas()->transform(), {0, 0}, {200, 100});
    std::vector<Vector2> polygon;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "method " << static_cast<int>(c.method) << " origin " << c.origin
                                          << " fill " << c.fill);
        // The same image serves all the cases, so every fill setting is written each time and none
        // carries over.
        image->type = c.type;
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillClockwise = c.clockwise;
        image->SetFillAmount(c.fill);
        image->GetDrawnPolygon(polygon);
        // Stops the test here, because back() on an empty vector is undefined.
        ASSERT_FALSE(polygon.empty());
        EXPECT_NEAR(Area(polygon) / 20000.0f, c.areaFraction, 1e-4f);
        EXPECT_TRUE(Near(polygon.back(), c.lastPoint, 1e-3f));
    }

    // A radial sweep between the octants is even in the rectangle's proportions, not in area.
    image->fillMethod = FillMethod::Radial360;
    // The type is still Filled from the last case in the table.
    image->fillOrigin = 2;
    image->fillClockwise = true;
    image->SetFillAmount(0.0625f);  // half of the first octant: 22.5 degrees in a unit square
    image->GetDrawnPolygon(polygon);
    // The sweep meets the top edge at x = 41.42. That triangle covers about 0.052 of the rectangle
    // rather than 0.0625, so the area check above would not fit this amount.
    EXPECT_TRUE(Near(polygon.back(), {100 * std::tan(22.5f * 3.14159265f / 180), 50}, 1e-3f));

    // Amounts outside 0 to 1 are clamped when set, and an amount of 0 draws no polygon at all.
    image->SetFillAmount(-0.5f);
    EXPECT_FLOAT_EQ(image->FillAmount(), 0);
    image->GetDrawnPolygon(polygon);
    EXPECT_TRUE(polygon.empty());
    image->SetFillAmount(1.5f);
    EXPECT_FLOAT_EQ(image->FillAmount(), 1);
}

}  // namespace
