/*
 * Works out the visible part of an image as a triangle fan. GetDrawnPolygon takes the rectangle
 * and, for a filled image, either moves one edge or describes the fill as one, two or four
 * quadrants, which Sweep walks in order until the fill is used up. The outline follows from the
 * rectangle and the fill settings alone; the sprite and its borders play no part in it.
 */
#include "engine/ui/Image.h"
#include "engine/assets/TypeRegistry.h"

#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

// The base's fields come first. The fill amount is listed with its setter, so that a value written
// through the list is clamped too.
constexpr auto engine::Image::Fields() {
    return std::tuple_cat(Graphic::Fields(),
                          FieldList(Field("sprite", &Image::sprite), Field("type", &Image::type),
                                    Field("fillMethod", &Image::fillMethod), Field("fillOrigin", &Image::fillOrigin),
                                    Field("fillClockwise", &Image::fillClockwise),
                                    Property("fillAmount", &Image::FillAmount, &Image::SetFillAmount)));
}

namespace engine {
namespace {

// One quarter of a sweep: the parallelogram pivot + a * u + b * v (a, b in 0..1), swept from u
// towards v.
struct Quadrant {
    // u and v are whole edges and not unit directions, which is what makes the sweep follow the
    // rectangle's proportions.
    Vector2 pivot, u, v;
};

// The point on the quadrant's far edges at `fraction` (0..1) of the quarter turn.
Vector2 QuadrantPoint(const Quadrant& q, float fraction) {
    // Up to 45 degrees the point climbs the edge at the end of u, after that it runs back along
    // the edge at the end of v, so the tangent stays within 0..1. A fraction of 0.25 gives pivot +
    // u + 0.414 v, and 0.75 gives pivot + v + 0.414 u.
    const float angle = fraction * 90.0f;
    if (angle <= 45.0f) return q.pivot + q.u + q.v * std::tan(angle * Mathf::Deg2Rad);
    return q.pivot + q.v + q.u * std::tan((90.0f - angle) * Mathf::Deg2Rad);
}

// Needs at least one quadrant, and each one's v must be the next one's u: only the first starting
// edge is pushed, and later quadrants carry on from the last point.
void Sweep(const Quadrant* quadrants, int count, float fill, std::vector<Vector2>& out) {
    out.push_back(quadrants[0].pivot);
    out.push_back(quadrants[0].pivot + quadrants[0].u);
    for (int k = 0; k < count; ++k) {
        // The share of this quadrant: a fill of 0.6 over four is 2.4 quarters, so the shares are
        // 1, 1 and 0.4, and the fourth ends the loop.
        const float local = Mathf::Clamp01(fill * static_cast<float>(count) - static_cast<float>(k));
        if (local <= 0) break;
        const Quadrant& q = quadrants[k];
        // Past the half the outline turns a corner, which the fan would cut off without a point of
        // its own.
        if (local > 0.5f) out.push_back(q.pivot + q.u + q.v);
        out.push_back(QuadrantPoint(q, local));
    }
}

}  // namespace

void Image::SetFillAmount(float value) { fillAmount = Mathf::Clamp01(value); }

void Image::GetDrawnPolygon(std::vector<Vector2>& polygon) const {
    polygon.clear();
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    const Rect r = rt->rect();
    float x0 = r.XMin(), y0 = r.YMin(), x1 = r.XMax(), y1 = r.YMax();
    if (type != ImageType::Filled) {
        polygon = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
        return;
    }
    // Has to come before the radial cases, since Sweep pushes two points even for an empty fill.
    if (fillAmount <= 0) return;
    const float w = r.width, h = r.height;
    const float cx = x0 + w * 0.5f, cy = y0 + h * 0.5f;
    switch (fillMethod) {
        case FillMethod::Horizontal:
            // Any origin but Right fills from the left. For x from 0 to 200 and a fill of 0.25,
            // Right shows 150 to 200 and Left 0 to 50.
            if (fillOrigin == static_cast<int>(OriginHorizontal::Right)) x0 = x1 - w * fillAmount;
            else x1 = x0 + w * fillAmount;
            polygon = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
            return;
        case FillMethod::Vertical:
            if (fillOrigin == static_cast<int>(OriginVertical::Top)) y0 = y1 - h * fillAmount;
            else y1 = y0 + h * fillAmount;
            polygon = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
            return;
        case FillMethod::Radial90: {
            // Corner pivot; clockwise from the first edge to the second.
            Vector2 pivot, first, second;
            // The mask brings any stored number, even a negative one, to one of the four corners.
            switch (fillOrigin & 3) {
                case 0: pivot = {x0, y0}, first = {0, h}, second = {w, 0}; break;    // bottom left
                case 1: pivot = {x0, y1}, first = {w, 0}, second = {0, -h}; break;   // top left
                case 2: pivot = {x1, y1}, first = {0, -h}, second = {-w, 0}; break;  // top right
                default: pivot = {x1, y0}, first = {-w, 0}, second = {0, h}; break;  // bottom right
            }
            // Counter-clockwise starts from the same corner with its two edges exchanged.
            const Quadrant q = fillClockwise ? Quadrant{pivot, first, second} : Quadrant{pivot, second, first};
            Sweep(&q, 1, fillAmount, polygon);
            return;
        }
        case FillMethod::Radial180: {
            // Edge-middle pivot; clockwise: one side, inwards, the other side.
            Vector2 pivot, before, inward, after;
            switch (fillOrigin & 3) {
                case 0: pivot = {cx, y0}, before = {-w * 0.5f, 0}, inward = {0, h}, after = {w * 0.5f, 0}; break;
                case 1: pivot = {x0, cy}, before = {0, h * 0.5f}, inward = {w, 0}, after = {0, -h * 0.5f}; break;
                case 2: pivot = {cx, y1}, before = {w * 0.5f, 0}, inward = {0, -h}, after = {-w * 0.5f, 0}; break;
                default: pivot = {x1, cy}, before = {0, -h * 0.5f}, inward = {-w, 0}, after = {0, h * 0.5f}; break;
            }
            if (!fillClockwise) std::swap(before, after);
            // Both quadrants share the inward edge, so a fill of 0.5 ends exactly at the middle of
            // the opposite side.
            const Quadrant qs[2] = {{pivot, before, inward}, {pivot, inward, after}};
            Sweep(qs, 2, fillAmount, polygon);
            return;
        }
        case FillMethod::Radial360: {
            // Centre pivot; the four half-extents in clockwise order from the top.
            const Vector2 slots[4] = {{0, h * 0.5f}, {w * 0.5f, 0}, {0, -h * 0.5f}, {-w * 0.5f, 0}};
            int start;
            switch (fillOrigin & 3) {
                case 0: start = 2; break;  // bottom
                case 1: start = 1; break;  // right
                case 2: start = 0; break;  // top
                default: start = 3; break; // left
            }
            // Three steps forward modulo 4 are one step back without a negative index: from slot 2
            // the order is 2, 1, 0, 3 and 2 again.
            const int step = fillClockwise ? 1 : 3;
            Quadrant qs[4];
            for (int k = 0; k < 4; ++k)
                qs[k] = {{cx, cy}, slots[(start + k * step) % 4], slots[(start + (k + 1) * step) % 4]};
            Sweep(qs, 4, fillAmount, polygon);
            return;
        }
    }
}

}  // namespace engine

QV_TYPE_FIELDS(engine::Image)
