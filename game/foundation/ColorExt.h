#pragma once
// Colour helpers: alpha replacement and channel averages.

#include "engine/math/Color.h"

#include <concepts>
#include <ranges>
#include <span>

namespace ColorExt {

constexpr engine::Color SetA(engine::Color color, float a) { return {color.r, color.g, color.b, a}; }

// Each channel (A + B) * 0.5.
constexpr engine::Color Average(engine::Color colorA, engine::Color colorB) { return (colorA + colorB) * 0.5f; }

// Each channel the sum of all colours divided by restColors.size() + 2.
engine::Color Average(engine::Color colorA, engine::Color colorB, std::span<const engine::Color> restColors);

template <class... Rest>
    requires(sizeof...(Rest) > 0 && (std::convertible_to<Rest, engine::Color> && ...))
engine::Color Average(engine::Color colorA, engine::Color colorB, Rest... restColors) {
    const engine::Color rest[] = {static_cast<engine::Color>(restColors)...};
    return Average(colorA, colorB, std::span<const engine::Color>(rest));
}

// Each channel the sum divided by the number of colours (an empty sequence gives NaN channels).
template <std::ranges::input_range Colors>
    requires std::convertible_to<std::ranges::range_reference_t<Colors>, engine::Color>
engine::Color Average(Colors&& colorEnumerator) {
    engine::Color sum{0, 0, 0, 0};
    int count = 0;
    for (const engine::Color c : colorEnumerator) {
        sum = sum + c;
        ++count;
    }
    return sum / static_cast<float>(count);
}

}  // namespace ColorExt
