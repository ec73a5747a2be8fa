#pragma once
// Colour gradient over time 0..1: colour keys and alpha keys, evaluated separately.

#include "engine/math/Color.h"

#include <vector>

namespace engine {

struct GradientColorKey {
    Color color;  // its alpha is ignored
    float time = 0;
};

struct GradientAlphaKey {
    float alpha = 1;
    float time = 0;
};

enum class GradientMode {
    Blend = 0,  // linear blend between neighbouring keys
    Fixed = 1,  // each key's value holds from the previous key's time (exclusive) up to its own
};

class Gradient {
public:
    // White and opaque: colour keys white at 0 and 1, alpha keys 1 at 0 and 1.
    Gradient();

    // Colour from the colour keys with alpha from the alpha keys. Before the first key and after
    // the last, that key's value; a list without keys gives white / alpha 1.
    Color Evaluate(float time) const;

    // Both lists are sorted by time (keys of equal time keep their order).
    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    void SetColorKeys(std::vector<GradientColorKey> colorKeys);
    void SetAlphaKeys(std::vector<GradientAlphaKey> alphaKeys);
    const std::vector<GradientColorKey>& ColorKeys() const { return colorKeys_; }
    const std::vector<GradientAlphaKey>& AlphaKeys() const { return alphaKeys_; }

    GradientMode mode = GradientMode::Blend;

private:
    std::vector<GradientColorKey> colorKeys_;
    std::vector<GradientAlphaKey> alphaKeys_;
};

}  // namespace engine
