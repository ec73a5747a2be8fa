#pragma once
// The touch scheme: a held finger steers the player in the direction of its drag, read relative
// to the world camera, at a speed that is full from a drag of 1/128 of the screen width; the
// joystick follows the finger. A press on a UI element releases every touch instead.

#include "core/ControlsBase.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "presentation/ui/Joystick.h"

class TouchControls : public ControlsBase {
public:
    void Setup(ControlsManager* manager) override;
    void Released() override {}
    void Holding(TouchData& touchData) override;
    void OnReleased(TouchData&) override {}
    void OnPressed(TouchData& touchData) override;
    void OnTapped(TouchData&) override {}
    void OnSwiped(TouchData&, Direction4) override {}
    void OnDestroy() override {}

    // Where the ray from the world camera through the touch meets the plane through planePoint
    // (normal toward the camera, or the one given); zero when it misses.
    engine::Vector3 GetWorldPosition(const TouchData& touchData, engine::Vector3 planePoint) const;
    engine::Vector3 GetWorldPosition(const TouchData& touchData, engine::Vector3 planePoint,
                                     engine::Vector3 planeNormal) const;

    // The speed a drag of this length (in screen widths) moves at.
    static float SpeedForDrag(float length);

    engine::Ref<::Joystick> joystick;
    engine::Ref<engine::Camera> worldCamera;
};
