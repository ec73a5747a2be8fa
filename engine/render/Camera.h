#pragma once
// A view of the world: perspective (vertical field of view in degrees) or orthographic (half
// height in world units), near and far planes, the part of the screen or of its target texture it
// covers (`rect`, normalised), and how it clears.
//
// Spaces: camera space is the camera's own frame without scale (left-handed, +z forward, y up);
// viewport space is (0, 0) at the bottom left to (1, 1) at the top right of the camera's rect,
// with z the distance along the camera's forward axis; screen space is in pixels of the screen
// (or of the target texture), with the same z.
//
// Render() draws once into `targetTexture` (creating it when needed), or onto the screen without
// one, through the installed IRenderBackend. Headless (no back end), it only clears the target:
// with Skybox or SolidColor to `backgroundColor` (headless there is no sky), with Depth or Nothing
// not at all; a read-back (Texture2D::ReadPixels) then gives that colour.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/render/Rect.h"
#include "engine/render/RenderTexture.h"

#include <vector>

namespace engine {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };
// Which depth textures a camera makes for its shaders (flags; saved as integers).
enum class DepthTextureMode { None = 0, Depth = 1, DepthNormals = 2, MotionVectors = 4 };

class Camera : public Behaviour {
public:
    float fieldOfView = 60;
    bool orthographic = false;
    float orthographicSize = 5;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Color backgroundColor{0.19215687f, 0.3019608f, 0.4745098f, 0};
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Rect rect{0, 0, 1, 1};
    float depth = 0;
    int cullingMask = -1;
    Ref<RenderTexture> targetTexture;  // null: the screen
    DepthTextureMode depthTextureMode = DepthTextureMode::None;

    ~Camera() override;

    // Width over height of the pixel rectangle, unless set.
    float Aspect() const;
    void SetAspect(float value) { aspect = value; }
    void ResetAspect() { aspect = 0; }

    // The covered pixels of the target texture, or of the screen without one.
    Rect PixelRect() const;
    int PixelWidth() const;
    int PixelHeight() const;

    Matrix4x4 WorldToCameraMatrix() const;
    Matrix4x4 CameraToWorldMatrix() const;
    // Camera space to clip space (Matrix4x4::Perspective / Ortho).
    Matrix4x4 ProjectionMatrix() const;

    Vector3 WorldToViewportPoint(Vector3 position) const;
    Vector3 ViewportToWorldPoint(Vector3 position) const;
    Vector3 WorldToScreenPoint(Vector3 position) const { return ViewportToScreenPoint(WorldToViewportPoint(position)); }
    Vector3 ScreenToWorldPoint(Vector3 position) const { return ViewportToWorldPoint(ScreenToViewportPoint(position)); }
    Vector3 ViewportToScreenPoint(Vector3 position) const;
    Vector3 ScreenToViewportPoint(Vector3 position) const;
    // From the near plane through the point: away from the camera's position (perspective) or
    // along its forward axis (orthographic).
    Ray ViewportPointToRay(Vector3 position) const;
    Ray ScreenPointToRay(Vector3 position) const { return ViewportPointToRay(ScreenToViewportPoint(position)); }

    void Render();

    // Authored fields.
    static constexpr auto Fields();  // listed in Camera.cpp
    using FieldsInSource = void;

    // The first running camera whose object is tagged "MainCamera" (null when none).
    static Camera* Main();
    // Running cameras, in the order they started running.
    static std::vector<Camera*> AllCameras();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float aspect = 0;  // 0: from the pixel rectangle
    int listSlot = -1;
};

}  // namespace engine
