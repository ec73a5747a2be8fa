/*
 * Derives a camera's matrices from its transform, lens settings and covered rectangle, and
 * converts points between world, viewport and screen space. PixelRect is the base of the screen
 * conversions and of the default aspect ratio, which in turn shapes the projection. Enabled
 * cameras sit in one shared slot list that Main and AllCameras walk. Render passes the work to the
 * installed back end, or without one fills the target's pixels itself.
 */
#include "engine/render/Camera.h"
#include "engine/assets/TypeRegistry.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/IRenderBackend.h"
#include "engine/render/Screen.h"
#include "engine/render/SlotList.h"

#include <algorithm>
#include <cmath>

constexpr auto engine::Camera::Fields() {
    using C = Camera;
    return FieldList(Field("fieldOfView", &C::fieldOfView), Field("orthographic", &C::orthographic),
                     Field("orthographicSize", &C::orthographicSize), Field("nearClipPlane", &C::nearClipPlane),
                     Field("farClipPlane", &C::farClipPlane), Field("backgroundColor", &C::backgroundColor),
                     Field("clearFlags", &C::clearFlags), Field("rect", &C::rect), Field("depth", &C::depth),
                     Field("cullingMask", &C::cullingMask), Field("targetTexture", &C::targetTexture));
}

namespace engine {
namespace {

detail::SlotList<Camera>& Cameras() {
    static auto* list = new detail::SlotList<Camera>();  // outlives every static object
    return *list;
}

// Returns a reference to the pointer itself, so SetCurrent can assign through it.
IRenderBackend*& Backend() {
    static IRenderBackend* backend = nullptr;
    return backend;
}

}  // namespace

IRenderBackend* IRenderBackend::Current() { return Backend(); }
void IRenderBackend::SetCurrent(IRenderBackend* backend) { Backend() = backend; }

// Keeps the list from holding a pointer to a destroyed camera.
Camera::~Camera() { Cameras().Remove(listSlot); }

void Camera::OnEnable() { Cameras().Add(this, listSlot); }
void Camera::OnDisable() { Cameras().Remove(listSlot); }

Camera* Camera::Main() {
    Camera* found = nullptr;
    Cameras().ForEach([&](Camera* c) {
        // The walk doesn't stop at a match; testing found first keeps the earliest one.
        if (!found && c->gameObject()->CompareTag("MainCamera")) found = c;
    });
    return found;
}

// The result is a separate list of pointers, so enabling or disabling cameras doesn't change it
// while a caller goes through it.
std::vector<Camera*> Camera::AllCameras() {
    std::vector<Camera*> out;
    Cameras().ForEach([&](Camera* c) { out.push_back(c); });
    return out;
}

Rect Camera::PixelRect() const {
    const float w = targetTexture ? static_cast<float>(targetTexture->Width()) : static_cast<float>(Screen::Width());
    const float h = targetTexture ? static_cast<float>(targetTexture->Height()) : static_cast<float>(Screen::Height());
    // The edges are clamped, not the size: a rect from -0.5 to 0.5 covers 0 to 0.5, which is 400
    // pixels of an 800-wide screen.
    const float x0 = std::clamp(rect.XMin(), 0.0f, 1.0f), x1 = std::clamp(rect.XMax(), 0.0f, 1.0f);
    const float y0 = std::clamp(rect.YMin(), 0.0f, 1.0f), y1 = std::clamp(rect.YMax(), 0.0f, 1.0f);
    return {x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h};
}

int Camera::PixelWidth() const { return static_cast<int>(PixelRect().width); }
int Camera::PixelHeight() const { return static_cast<int>(PixelRect().height); }

// Zero or a negative value counts as unset. An empty rectangle gives 1 instead of dividing by
// zero.
float Camera::Aspect() const {
    if (aspect > 0) return aspect;
    const Rect r = PixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

// Unit scale, so a scaled object doesn't distort distances in camera space.
Matrix4x4 Camera::CameraToWorldMatrix() const {
    const Transform* t = transform();
    return Matrix4x4::TRS(t->Position(), t->Rotation(), Vector3::One());
}

Matrix4x4 Camera::WorldToCameraMatrix() const { return CameraToWorldMatrix().Inverse(); }

Matrix4x4 Camera::ProjectionMatrix() const {
    if (!orthographic) return Matrix4x4::Perspective(fieldOfView, Aspect(), nearClipPlane, farClipPlane);
    // The size is half the height: 5 with an aspect of 1.6 spans -8 to 8 across and -5 to 5
    // upwards.
    const float h = orthographicSize, w = h * Aspect();
    return Matrix4x4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(Vector3 position) const {
    const Vector3 c = WorldToCameraMatrix().MultiplyPoint3x4(position);
    const Vector4 clip = ProjectionMatrix() * Vector4{c.x, c.y, c.z, 1};
    // Dividing by w gives -1 to 1, moved here to 0 to 1. The z is the camera-space distance, not
    // the clip depth, because ViewportToWorldPoint needs it to reverse the conversion.
    return {(clip.x / clip.w + 1) * 0.5f, (clip.y / clip.w + 1) * 0.5f, c.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 position) const {
    // Half the view's height at distance z: 60 degrees at z = 10 gives about 5.77. Orthographic
    // views have the same height at any distance.
    const float halfH = orthographic ? orthographicSize : std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f) * position.z;
    const float halfW = halfH * Aspect();
    const Vector3 local{(2 * position.x - 1) * halfW, (2 * position.y - 1) * halfH, position.z};
    return CameraToWorldMatrix().MultiplyPoint3x4(local);
}

Vector3 Camera::ViewportToScreenPoint(Vector3 position) const {
    const Rect r = PixelRect();
    return {r.x + position.x * r.width, r.y + position.y * r.height, position.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 position) const {
    const Rect r = PixelRect();
    // A rectangle without width or height gives 0 on that axis instead of dividing by zero.
    return {r.width != 0 ? (position.x - r.x) / r.width : 0, r.height != 0 ? (position.y - r.y) / r.height : 0, position.z};
}

Ray Camera::ViewportPointToRay(Vector3 position) const {
    const Vector3 origin = ViewportToWorldPoint({position.x, position.y, nearClipPlane});
    const Vector3 direction = orthographic ? transform()->Forward() : origin - transform()->Position();
    return Ray(origin, direction);
}

void Camera::Render() {
    RenderTexture* target = targetTexture.Get();
    // The target is created before either path below uses it.
    if (target) target->Create();
    if (IRenderBackend* backend = IRenderBackend::Current()) {
        backend->RenderCamera(*this, target);
        return;
    }
    // Without a back end there is nothing to do for the screen, nor for flags that leave colour
    // alone.
    if (!target || !(clearFlags == CameraClearFlags::Skybox || clearFlags == CameraClearFlags::SolidColor)) return;
    const Rect r = PixelRect();
    const int x0 = static_cast<int>(r.x), y0 = static_cast<int>(r.y);
    const int x1 = std::min(target->Width(), x0 + static_cast<int>(r.width));
    const int y1 = std::min(target->Height(), y0 + static_cast<int>(r.height));
    const Color32 clear = Color32::FromColor(backgroundColor);
    auto& pixels = target->MutablePixels();
    // Pixels are stored row by row, so (x, y) is at y * width + x, with the full target width even
    // when the rect covers only part of it.
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) pixels[static_cast<std::size_t>(y) * target->Width() + x] = clear;
}

}  // namespace engine

QV_TYPE_FIELDS(engine::Camera)
