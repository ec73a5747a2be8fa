#pragma once
// Base of the images that materials sample: a named engine object with a pixel size and how it is
// sampled. Textures are engine objects (assets): what uses one refers to it by a weak handle.

#include "engine/core/Object.h"

#include <string>

namespace engine {

enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };
enum class TextureWrapMode { Repeat = 0, Clamp = 1, Mirror = 2, MirrorOnce = 3 };

class Texture : public Object {
public:
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;

    int Width() const { return width; }
    int Height() const { return height; }

protected:
    Texture(std::string textureName, int w, int h) : Object(std::move(textureName)), width(w), height(h) {}

    int width;
    int height;
};

}  // namespace engine
