#pragma once
// A texture that cameras draw into. Headless, its pixels are memory that a camera's Render()
// clears to the camera's background; the drawing code replaces them with what it drew. One render
// texture is the active one that Texture2D::ReadPixels reads (none: the screen).

#include "engine/math/Color.h"
#include "engine/render/Texture.h"

#include <string>
#include <vector>

namespace engine {

class RenderTexture : public Texture {
public:
    // `depth` is the depth buffer's bits (0, 16, 24 or 32).
    RenderTexture(int width, int height, int depth, std::string name = {});
    ~RenderTexture() override;

    int Depth() const { return depth; }

    // Allocates the pixels (cleared to transparent black); true once created. Drawing into a
    // texture creates it.
    bool Create();
    // Frees the pixels; the texture can be created again.
    void Release();
    bool IsCreated() const { return created; }

    // Row 0 at the bottom; empty while not created.
    const std::vector<Color32>& Pixels() const { return pixels; }
    std::vector<Color32>& MutablePixels() { return pixels; }
    // Creates the texture if needed and sets every pixel.
    void Fill(Color color);

    // The render texture that reads and drawing go to (null: the screen). Null once it is
    // destroyed.
    static RenderTexture* Active();
    static void SetActive(RenderTexture* texture);

private:
    std::vector<Color32> pixels;
    int depth;
    bool created = false;
};

}  // namespace engine
