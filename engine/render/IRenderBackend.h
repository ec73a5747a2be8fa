#pragma once
// What draws a camera's view. The windowed build installs one; headless there is none and a
// camera's Render() only clears its target (see Camera::Render).

namespace engine {

class Camera;
class RenderTexture;

class IRenderBackend {
public:
    virtual ~IRenderBackend() = default;
    // Draws the camera's view into `target` (null: the screen).
    virtual void RenderCamera(Camera& camera, RenderTexture* target) = 0;

    // The installed back end (null headless). Not owned.
    static IRenderBackend* Current();
    static void SetCurrent(IRenderBackend* backend);
};

}  // namespace engine
