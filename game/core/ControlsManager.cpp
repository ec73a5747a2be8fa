/*
 * Turns the frame's touch list into calls on the active control scheme. Update is the entry: with
 * fingers down it passes the touches to HandleTouch, which finds or makes a finger's record and
 * reports the press, hold or lift; with none down it calls Release and lets the keys steer. Lifts,
 * real or forced by Release, go through OnReleased, which sorts the short ones into taps and
 * swipes. A scheme has to be set before touches are handled. Handlers may call back into Release
 * or Toggle, so a record leaves the map before its lift is reported.
 */
#include "core/ControlsManager.h"

#include "engine/assets/TypeRegistry.h"

#include "core/GameManager.h"
#include "core/LevelLink.h"
#include "core/debug/DebugPanel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "foundation/MathExtGeometry.h"
#include "foundation/SingleInstance.h"
#include "presentation/camera/CameraManager.h"

#include <vector>

ControlsManager* ControlsManager::I() { return SingleInstance<ControlsManager>::Get(); }

void ControlsManager::Awake() {
    // An instance that does not win the claim stops here and looks up no camera.
    if (!SingleInstance<ControlsManager>::Claim(this)) return;
    touchDictionary.reserve(10);
    if (CameraManager* rig = CameraManager::I()) worldCamera = rig->WorldEngineCamera();
}

void ControlsManager::OnDestroy() {
    if (controls) controls->OnDestroy();
}

void ControlsManager::Setup(bool activate) {
    // The scheme exists before the component is switched on, so the first enabled Update has
    // something to call. Setup(false) still leaves a ready scheme for a later Toggle(true).
    SetControlType(ControlType::Touch);
    SetEnabled(activate);
}

void ControlsManager::SetControlType(ControlType type) {
    // The old scheme is told to end while it still exists; the assignment to controls below
    // deletes it.
    if (controls) controls->OnDestroy();
    currentControlType = type;
    auto scheme = std::make_unique<::TouchControls>();
    // Taken before the move, which empties the unique_ptr. controls is the owner, this pointer
    // only looks.
    touchControls = scheme.get();
    controls = std::move(scheme);
    controls->Setup(this);
    // Awake may have run before there was a camera manager, so the camera is looked up again.
    if (!worldCamera)
        if (CameraManager* rig = CameraManager::I()) worldCamera = rig->WorldEngineCamera();
    setup = true;
}

void ControlsManager::SetControls(std::unique_ptr<ControlsBase> scheme) {
    if (controls) controls->OnDestroy();
    touchControls = dynamic_cast<::TouchControls*>(scheme.get());
    controls = std::move(scheme);
    if (controls) controls->Setup(this);
    // A null scheme turns the handling off: setup becomes false and Update returns before it uses
    // controls.
    setup = controls != nullptr;
}

void ControlsManager::Toggle(bool enable) {
    if (enable == Enabled()) return;
    // Held fingers are released while the input is still on, so the scheme gets an OnReleased for
    // each and is not left with a press that has no end.
    if (!enable) Release();
    SetEnabled(enable);
}

void ControlsManager::Release() {
    // Sets the block and also lifts it. Say a press on a button releases finger 0: the map held
    // one entry, so blocked becomes true and the finger is ignored while it stays down. In the
    // first frame without fingers Update calls this again, the map is empty and blocked becomes
    // false.
    blocked = !touchDictionary.empty();
    if (!blocked) return;
    // Classify from a copy: a handler may release again.
    std::vector<std::unique_ptr<TouchData>> released;
    released.reserve(touchDictionary.size());
    for (auto& [finger, data] : touchDictionary) released.push_back(std::move(data));
    touchDictionary.clear();
    for (auto& data : released) OnReleased(*data);
    currentTouchData = nullptr;
}

Direction4 ControlsManager::SwipeDirection(float a) {
    // The bounds 45 and 135 belong to Up, and -45 and -135 to Down: 45 fails the first test and
    // passes the third, while -135 fails all three.
    if (a > -45 && a < 45) return Direction4::Right;
    if (a < -135 || a > 135) return Direction4::Left;
    if (a >= 45 && a <= 135) return Direction4::Up;
    return Direction4::Down;
}

void ControlsManager::OnReleased(TouchData& data) {
    currentTouchData = nullptr;
    // The scheme hears of the lift first, then of a tap or swipe if the touch was short. After a
    // press at 10.00 s, a lift at 10.10 s goes on to the tests below, while one at 10.20 s is past
    // 10.15 and ends as a hold.
    if (controls) controls->OnReleased(data);
    if (engine::Time::UnscaledTime() > data.OnPressededTime() + TAP_TIMEFRAME) return;
    if (!controls) return;
    if (data.Delta().Magnitude() < TAP_DISTANCE_MAX && !DebugPanel::isPanelOpened) {
        controls->OnTapped(data);
        return;
    }
    const float angle = MathExt::Vector2AngleInDeg(data.NormalizedStartPosition(), data.NormalizedPosition());
    controls->OnSwiped(data, SwipeDirection(angle));
}

void ControlsManager::HandleTouch(const engine::Touch& touch) {
    engine::Vector2 viewport = touch.position;
    if (engine::Camera* camera = worldCamera.Get()) {
        const engine::Vector3 v = camera->ScreenToViewportPoint(engine::Vector3{touch.position.x, touch.position.y, 0});
        viewport = engine::Vector2{v.x, v.y};
    } else {
        // Without a camera the pixels are divided by the screen size: (540, 480) on 1080 by 1920
        // gives (0.5, 0.25). A width or height of zero leaves the pixel position as it is.
        const float w = static_cast<float>(engine::Screen::Width()), h = static_cast<float>(engine::Screen::Height());
        if (w > 0 && h > 0) viewport = engine::Vector2{touch.position.x / w, touch.position.y / h};
    }
    const engine::Vector2 normalized = MathExt::PixelToScreenPercentage(touch.position, ScreenAxisType::Width);
    auto it = touchDictionary.find(touch.fingerId);
    // A finger is recorded in whatever phase it is first seen. One that first shows up as Moved is
    // tracked too, but gets no OnPressed.
    if (it == touchDictionary.end()) {
        it = touchDictionary.emplace(touch.fingerId, std::make_unique<TouchData>(touch, touch.position, viewport, normalized)).first;
        currentTouchData = it->second.get();
    }
    TouchData& data = *it->second;
    data.SetTouch(touch);
    switch (touch.phase) {
        case engine::TouchPhase::Began:
            // The handler may call Release, which destroys this record, so data is not used after
            // the call.
            controls->OnPressed(data);
            break;
        case engine::TouchPhase::Moved:
        case engine::TouchPhase::Stationary:
            data.Update(touch.position, viewport, normalized);
            controls->Holding(data);
            break;
        case engine::TouchPhase::Ended:
        case engine::TouchPhase::Canceled: {
            data.Update(touch.position, viewport, normalized);
            // The press may have released every touch already (a press on a UI element).
            auto owned = touchDictionary.find(touch.fingerId);
            if (owned == touchDictionary.end()) break;
            // With the record out of the map, a Release inside the handler cannot report the same
            // finger twice; keep holds it alive until the handler returns.
            std::unique_ptr<TouchData> keep = std::move(owned->second);
            touchDictionary.erase(owned);
            OnReleased(*keep);
            break;
        }
    }
}

engine::Vector2 ControlsManager::KeyboardDirection() {
    return engine::Vector2{engine::Input::GetAxisRaw("Horizontal"), engine::Input::GetAxisRaw("Vertical")};
}

bool ControlsManager::IsSteeringKey(engine::KeyCode key) {
    using engine::KeyCode;
    // The keys of the input's Horizontal and Vertical axes.
    switch (key) {
        case KeyCode::LeftArrow:
        case KeyCode::RightArrow:
        case KeyCode::UpArrow:
        case KeyCode::DownArrow:
        case KeyCode::W:
        case KeyCode::A:
        case KeyCode::S:
        case KeyCode::D:
            return true;
        default:
            return false;
    }
}

bool ControlsManager::KeysSteerThePlayer() const {
    if (!setup || !Enabled() || engine::Input::TouchCount() != 0) return false;
    const GameManager* manager = GameManager::I();
    // movePlayer is tested here, which lets SteerWithKeys call it without a check of its own.
    return manager && manager->currentGameState == GameState::Gameplay && LevelLink::Current().movePlayer;
}

void ControlsManager::SteerWithKeys() {
    const engine::Vector2 direction = KeyboardDirection();
    if ((direction.x == 0 && direction.y == 0) || !KeysSteerThePlayer()) return;
    const LevelLink& link = LevelLink::Current();
    const engine::Vector3 cameraPosition = worldCamera ? worldCamera->transform()->Position() : engine::Vector3::Zero();
    // The vertical axis goes into z. W and D together give (1, 0, 1), which is not scaled to
    // length 1 here.
    link.movePlayer(engine::Vector3{direction.x, 0, direction.y}, cameraPosition, 1);
}

void ControlsManager::Update() {
    // setup stands for a scheme being present, so controls needs no null test below.
    if (!setup || !Enabled()) return;
    controls->OnUpdate();
    // Comes before the blocked test because the Release in this branch is what lifts the block.
    if (engine::Input::TouchCount() == 0) {
        Release();
        SteerWithKeys();
        return;
    }
    if (blocked) return;
    // Copy: a handler may change Input's list no more than the frame's, but stays safe.
    const std::vector<engine::Touch> touches = engine::Input::Touches();
    for (const engine::Touch& touch : touches) {
        // The handler of one touch can switch the input off or release everything; the frame's
        // remaining touches are then dropped.
        if (!Enabled() || blocked) break;
        HandleTouch(touch);
    }
}

QV_TYPE_FIELDS(ControlsManager)
