/*
 * Turns the events polled from an input source into per-frame state for keys, mouse buttons,
 * scroll, touches and two smoothed axes, which the getters read. Update clears last frame's edges,
 * ages the touches, applies held-over and then fresh events, lets the mouse act as a finger, and
 * last derives touch deltas and axes. A release that arrives in the same frame as its press waits
 * for the next, so readers can see both. The state is shared through S().
 */
#include "engine/input/Input.h"

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

namespace engine {
namespace {

// Contact id reserved for the mouse's finger; Apply refuses a TouchDown carrying it, so a real
// touch cannot take its place.
constexpr std::int64_t MOUSE_CONTACT = std::numeric_limits<std::int64_t>::min();
constexpr int MOUSE_BUTTONS = 3;
// Axis units per second: at 3, a held key takes the axis from 0 to 1 in a third of a second.
constexpr float AXIS_SENSITIVITY = 3.0f;
constexpr float AXIS_GRAVITY = 3.0f;
constexpr float SCROLL_AXIS_SCALE = 0.1f;

struct Contact {
    std::int64_t sourceId;
    Vector2 lastPosition;
    bool began;  // began this frame
};

struct State {
    IInputSource* source = nullptr;
    bool simulateMouse = true;
    bool mousePresent = false;

    // held lasts from press to release; down and up are edges, cleared at the start of the next
    // Update.
    std::bitset<KEY_CODE_LIMIT> held, down, up;
    bool buttonHeld[MOUSE_BUTTONS] = {}, buttonDown[MOUSE_BUTTONS] = {}, buttonUp[MOUSE_BUTTONS] = {};
    Vector2 mousePosition;
    Vector2 scroll;

    std::vector<Touch> touches;      // in the order they began
    std::vector<Contact> contacts;   // parallel to touches
    std::vector<InputEvent> events;  // this frame's (reused)
    std::vector<InputEvent> deferred;

    float horizontal = 0, vertical = 0;
};

State& S() {
    static auto* state = new State();  // outlives every static object
    return *state;
}

bool ValidKey(KeyCode key) {
    const int v = static_cast<int>(key);
    return v > 0 && v < KEY_CODE_LIMIT;
}

std::size_t KeyIndex(KeyCode key) { return static_cast<std::size_t>(key); }

int FindContact(const State& s, std::int64_t sourceId) {
    for (std::size_t i = 0; i < s.contacts.size(); ++i)
        if (s.contacts[i].sourceId == sourceId) return static_cast<int>(i);
    return -1;
}

// Gives the smallest id no listed touch uses: with 0 and 2 in use, the next is 1. An ended touch
// stays listed until the next Update, so its id is still taken.
int FreeFingerId(const State& s) {
    for (int id = 0;; ++id) {
        bool used = false;
        for (const Touch& t : s.touches)
            if (t.fingerId == id) used = true;
        if (!used) return id;
    }
}

void BeginTouch(State& s, std::int64_t sourceId, Vector2 position, bool fromMouse) {
    Touch t;
    t.fingerId = FreeFingerId(s);
    t.position = position;
    t.phase = TouchPhase::Began;
    t.fromMouse = fromMouse;
    s.touches.push_back(t);
    s.contacts.push_back(Contact{sourceId, position, true});
}

bool Finished(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }

void Apply(State& s, const InputEvent& e) {
    switch (e.type) {
        case InputEventType::KeyDown:
            // Repeated KeyDown events for a held key are dropped, so GetKeyDown reports a press
            // once.
            if (!ValidKey(e.key) || s.held[KeyIndex(e.key)]) return;
            s.held[KeyIndex(e.key)] = true;
            s.down[KeyIndex(e.key)] = true;
            return;
        case InputEventType::KeyUp:
            if (!ValidKey(e.key) || !s.held[KeyIndex(e.key)]) return;
            // Applying the release now would clear held before a reader could see it. By the next
            // frame down has been cleared, so the same event passes this test.
            if (s.down[KeyIndex(e.key)]) {
                s.deferred.push_back(e);  // pressed this frame: released in the next
                return;
            }
            s.held[KeyIndex(e.key)] = false;
            s.up[KeyIndex(e.key)] = true;
            return;
        case InputEventType::MouseMove:
            if (!e.fromTouch) s.mousePosition = e.position;
            return;
        case InputEventType::MouseButtonDown:
            if (e.fromTouch || e.button < 0 || e.button >= MOUSE_BUTTONS) return;
            s.mousePosition = e.position;
            if (s.buttonHeld[e.button]) return;
            s.buttonHeld[e.button] = true;
            s.buttonDown[e.button] = true;
            return;
        case InputEventType::MouseButtonUp:
            if (e.fromTouch || e.button < 0 || e.button >= MOUSE_BUTTONS || !s.buttonHeld[e.button]) return;
            if (s.buttonDown[e.button]) {
                s.deferred.push_back(e);
                return;
            }
            s.mousePosition = e.position;
            s.buttonHeld[e.button] = false;
            s.buttonUp[e.button] = true;
            return;
        case InputEventType::MouseWheel:
            if (!e.fromTouch) s.scroll += e.scroll;
            return;
        case InputEventType::TouchDown:
            if (e.touchId == MOUSE_CONTACT || FindContact(s, e.touchId) >= 0) return;
            BeginTouch(s, e.touchId, e.position, false);
            return;
        case InputEventType::TouchMove: {
            const int i = FindContact(s, e.touchId);
            if (i < 0 || Finished(s.touches[static_cast<std::size_t>(i)].phase)) return;
            s.touches[static_cast<std::size_t>(i)].position = e.position;
            return;
        }
        case InputEventType::TouchUp:
        case InputEventType::TouchCancel: {
            const int i = FindContact(s, e.touchId);
            if (i < 0) return;
            Touch& t = s.touches[static_cast<std::size_t>(i)];
            if (Finished(t.phase)) return;
            // The same wait as for keys: a touch spends one frame as Began before it can end.
            if (s.contacts[static_cast<std::size_t>(i)].began) {
                s.deferred.push_back(e);
                return;
            }
            t.position = e.position;
            t.phase = e.type == InputEventType::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
            return;
        }
    }
}

// Runs after the frame's events, so it sees their button edges. A click pressed and released
// within one frame gives Began now and Ended in the next, when the held-over release sets
// buttonUp.
void UpdateMouseTouch(State& s) {
    const int i = FindContact(s, MOUSE_CONTACT);
    if (i < 0) {
        if (s.simulateMouse && s.mousePresent && s.buttonDown[0]) BeginTouch(s, MOUSE_CONTACT, s.mousePosition, true);
        return;
    }
    Touch& t = s.touches[static_cast<std::size_t>(i)];
    if (s.contacts[static_cast<std::size_t>(i)].began || Finished(t.phase)) return;
    t.position = s.mousePosition;
    // Losing the mouse or switching the simulation off during a press cancels the finger, and this
    // wins over a release in the same frame.
    if (!s.mousePresent || !s.simulateMouse) t.phase = TouchPhase::Canceled;
    else if (s.buttonUp[0]) t.phase = TouchPhase::Ended;
}

// From 0 towards 1 with dt 0.1 the axis reaches 0.3. From 0.8 with target -1 it drops to 0 and
// reaches -0.3 in the same step, so a reversal does not wait for the old value to run down.
float Smoothed(float value, float target, float dt) {
    if (target != 0) {
        if (value != 0 && (value > 0) != (target > 0)) value = 0;  // reversed: snap to 0
        return Mathf::MoveTowards(value, target, AXIS_SENSITIVITY * dt);
    }
    return Mathf::MoveTowards(value, 0, AXIS_GRAVITY * dt);
}

float RawHorizontal(const State& s) {
    const bool right = s.held[KeyIndex(KeyCode::RightArrow)] || s.held[KeyIndex(KeyCode::D)];
    const bool left = s.held[KeyIndex(KeyCode::LeftArrow)] || s.held[KeyIndex(KeyCode::A)];
    return static_cast<float>(right) - static_cast<float>(left);
}

float RawVertical(const State& s) {
    const bool upKey = s.held[KeyIndex(KeyCode::UpArrow)] || s.held[KeyIndex(KeyCode::W)];
    const bool downKey = s.held[KeyIndex(KeyCode::DownArrow)] || s.held[KeyIndex(KeyCode::S)];
    return static_cast<float>(upKey) - static_cast<float>(downKey);
}

[[noreturn]] void UnknownAxis(std::string_view name) {
    throw std::invalid_argument("Input Axis " + std::string(name) + " is not setup.");
}

}  // namespace

// The pointer is stored first because Reset asks the new source whether a mouse is present. The
// source is not owned and must stay alive while set; null gives frames without new events.
void Input::SetSource(IInputSource* source) {
    S().source = source;
    Reset();
}

IInputSource* Input::Source() { return S().source; }

void Input::Install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    static auto* member = new Subscription(Application::Join(FrameStage::Input, StagePlace::InputDevices, &Input::Update));
    (void)member;
}

void Input::Update() {
    State& s = S();
    s.down.reset();
    s.up.reset();
    std::fill(std::begin(s.buttonDown), std::end(s.buttonDown), false);
    std::fill(std::begin(s.buttonUp), std::end(s.buttonUp), false);
    s.scroll = Vector2::Zero();

    // Touches that ended last frame are gone; the others start the frame stationary.
    for (std::size_t i = s.touches.size(); i-- > 0;)
        if (Finished(s.touches[i].phase)) {
            // Walking from the back keeps the indexes still to be visited valid, and erasing the
            // same index from both lists keeps touches and contacts paired.
            s.touches.erase(s.touches.begin() + static_cast<std::ptrdiff_t>(i));
            s.contacts.erase(s.contacts.begin() + static_cast<std::ptrdiff_t>(i));
        }
    for (std::size_t i = 0; i < s.touches.size(); ++i) {
        // This is the base for the frame's delta. Clearing began must come before the events are
        // applied, or a held-over touch release would be put off again.
        s.contacts[i].lastPosition = s.touches[i].position;
        s.contacts[i].began = false;
        s.touches[i].phase = TouchPhase::Stationary;
        s.touches[i].deltaPosition = Vector2::Zero();
    }

    s.events.clear();
    // The swap leaves deferred empty, so Apply can add to it while events is being walked. A key
    // released late and pressed again this frame ends up held, with both up and down set.
    s.events.swap(s.deferred);  // releases held over from the last frame come first
    s.mousePresent = s.source && s.source->MousePresent();
    if (s.source) s.source->Poll(s.events);
    for (const InputEvent& e : s.events) Apply(s, e);
    UpdateMouseTouch(s);

    for (std::size_t i = 0; i < s.touches.size(); ++i) {
        Touch& t = s.touches[i];
        if (s.contacts[i].began) continue;
        t.deltaPosition = t.position - s.contacts[i].lastPosition;
        // Only a Stationary touch becomes Moved, so Ended and Canceled stay. From (10, 10) to (13,
        // 10) the delta is (3, 0); a touch that goes and returns within the frame stays
        // Stationary.
        if (t.phase == TouchPhase::Stationary &&
            (t.position.x != s.contacts[i].lastPosition.x || t.position.y != s.contacts[i].lastPosition.y))
            t.phase = TouchPhase::Moved;
    }

    // Unscaled time keeps the axes moving while the time scale is 0.
    const float dt = Time::UnscaledDeltaTime();
    s.horizontal = Smoothed(s.horizontal, RawHorizontal(s), dt);
    s.vertical = Smoothed(s.vertical, RawVertical(s), dt);
}

// Keeps the source and the mouse simulation setting. Held-over releases are dropped with the rest,
// and keys that were held give no up edge.
void Input::Reset() {
    State& s = S();
    s.held.reset();
    s.down.reset();
    s.up.reset();
    for (int b = 0; b < MOUSE_BUTTONS; ++b) s.buttonHeld[b] = s.buttonDown[b] = s.buttonUp[b] = false;
    s.mousePosition = Vector2::Zero();
    s.scroll = Vector2::Zero();
    s.touches.clear();
    s.contacts.clear();
    s.events.clear();
    s.deferred.clear();
    s.horizontal = s.vertical = 0;
    s.mousePresent = s.source && s.source->MousePresent();
}

int Input::TouchCount() { return static_cast<int>(S().touches.size()); }

Touch Input::GetTouch(int index) {
    const auto& touches = S().touches;
    if (index < 0 || index >= static_cast<int>(touches.size())) throw std::out_of_range("Index out of bounds.");
    return touches[static_cast<std::size_t>(index)];
}

const std::vector<Touch>& Input::Touches() { return S().touches; }

bool Input::SimulateMouseWithTouches() { return S().simulateMouse; }
void Input::SetSimulateMouseWithTouches(bool value) { S().simulateMouse = value; }

bool Input::MousePresent() { return S().mousePresent; }

Vector3 Input::MousePosition() {
    const Vector2 p = S().mousePosition;
    return {p.x, p.y, 0};
}

Vector2 Input::MouseScrollDelta() { return S().scroll; }

bool Input::GetMouseButton(int button) { return button >= 0 && button < MOUSE_BUTTONS && S().buttonHeld[button]; }
bool Input::GetMouseButtonDown(int button) {
    return button >= 0 && button < MOUSE_BUTTONS && S().buttonDown[button];
}
bool Input::GetMouseButtonUp(int button) { return button >= 0 && button < MOUSE_BUTTONS && S().buttonUp[button]; }

bool Input::GetKey(KeyCode key) { return ValidKey(key) && S().held[KeyIndex(key)]; }
bool Input::GetKeyDown(KeyCode key) { return ValidKey(key) && S().down[KeyIndex(key)]; }
bool Input::GetKeyUp(KeyCode key) { return ValidKey(key) && S().up[KeyIndex(key)]; }

// The first two names give smoothed values between -1 and 1. The wheel is not smoothed: a scroll
// of 2 gives 0.2. Names must match exactly; others throw.
float Input::GetAxis(std::string_view axisName) {
    const State& s = S();
    if (axisName == "Horizontal") return s.horizontal;
    if (axisName == "Vertical") return s.vertical;
    if (axisName == "Mouse ScrollWheel") return s.scroll.y * SCROLL_AXIS_SCALE;
    UnknownAxis(axisName);
}

// Reads the held keys directly, so a key axis is -1, 0 or 1 without ramping, and opposite keys
// cancel to 0.
float Input::GetAxisRaw(std::string_view axisName) {
    const State& s = S();
    if (axisName == "Horizontal") return RawHorizontal(s);
    if (axisName == "Vertical") return RawVertical(s);
    if (axisName == "Mouse ScrollWheel") return s.scroll.y * SCROLL_AXIS_SCALE;
    UnknownAxis(axisName);
}

}  // namespace engine
