#pragma once
// Reads the touches every frame (the mouse acts as a finger on the desktop), keeps one TouchData
// per finger, tells taps and swipes from holds when a finger is lifted, and forwards everything
// to the active control scheme. The keyboard's arrow keys and WASD steer like a held finger. The
// component's enabled flag is the on/off switch of the whole input. After a release while a touch
// was tracked (switching off, or a press on a UI element) the input stays blocked until the first
// frame without any finger down.

#include "core/ControlsBase.h"
#include "core/TouchControls.h"
#include "core/TouchData.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"
#include "engine/render/Camera.h"

#include <memory>
#include <unordered_map>

class ControlsManager : public engine::Behaviour {
public:
    enum class ControlType { Touch = 0 };

    static constexpr float TAP_TIMEFRAME = 0.15f;
    static constexpr float TAP_DISTANCE_MAX = 0.1f;

    static ControlsManager* I();

    void Setup(bool activate);
    void SetControlType(ControlType type);
    // Makes another scheme the active one (a scheme of tests or tools); the touch scheme stays
    // reachable through TouchControls only while it is the active one.
    void SetControls(std::unique_ptr<ControlsBase> scheme);
    void Toggle(bool enable);
    void Release();
    void OnReleased(TouchData& data);
    void HandleTouch(const engine::Touch& touch);

    ControlsBase* Controls() const { return controls.get(); }
    ::TouchControls* TouchControls() const { return touchControls; }
    TouchData* CurrentTouchData() const { return currentTouchData; }
    bool Blocked() const { return blocked; }
    bool IsSetup() const { return setup; }
    int TrackedTouches() const { return static_cast<int>(touchDictionary.size()); }

    // The swipe direction of an angle in degrees (-180..180, 0 toward screen right).
    static Direction4 SwipeDirection(float angle);
    // The arrow keys and WASD as a direction (x right, y up), each -1, 0 or 1.
    static engine::Vector2 KeyboardDirection();
    // Whether the key is one of those KeyboardDirection reads.
    static bool IsSteeringKey(engine::KeyCode key);
    // Whether the keys steer the player this frame (the input on and set up, no finger down, in
    // gameplay, with a player to move).
    bool KeysSteerThePlayer() const;

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void SteerWithKeys();

    ControlType currentControlType = ControlType::Touch;
    bool setup = false;
    bool blocked = false;
    engine::Ref<engine::Camera> worldCamera;
    std::unordered_map<int, std::unique_ptr<TouchData>> touchDictionary;
    std::unique_ptr<ControlsBase> controls;
    ::TouchControls* touchControls = nullptr;
    TouchData* currentTouchData = nullptr;
};
