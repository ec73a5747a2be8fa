/*
 * Sums two required colours and a span, so the divisor is at least 2 even for an empty span.
 */
#include "foundation/ColorExt.h"

namespace ColorExt {

engine::Color Average(engine::Color colorA, engine::Color colorB, std::span<const engine::Color> restColors) {
    engine::Color sum = colorA + colorB;
    for (const engine::Color c : restColors) sum = sum + c;
    return sum / static_cast<float>(restColors.size() + 2);
}

}  // namespace ColorExt
