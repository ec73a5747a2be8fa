/*
 * Each Poll forwards to the wrapped source, then folds the events that call added into running
 * state: held keys, fingers, pointer and left button. The line for the frame is built from that
 * state joined with whatever went down during the poll. Because the state carries over between
 * polls, a key held for many frames appears on each of their lines although its KeyDown came once.
 */
#include "engine/input/InputRecorder.h"

#include "engine/core/Time.h"
#include "engine/input/KeyCode.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace engine {

namespace {

// Whole pixels are what a replay needs; rounding keeps the lines short.
double Pixel(float value) { return std::round(static_cast<double>(value) * 10.0) / 10.0 + 0.0; }

}  // namespace

void InputRecorder::Poll(std::vector<InputEvent>& events) {
    // The caller's vector may already hold events, so only those appended from this index on are
    // recorded.
    const std::size_t first = events.size();
    source.Poll(events);
    // What went down during this poll counts as held in this frame even when it was let go again.
    std::map<std::int64_t, Vector2> tapped;
    // If A goes down and up in one poll, keys ends without it but pressed still has it: this line
    // lists A and the next does not.
    std::set<int> pressed;
    bool clicked = false;
    for (std::size_t i = first; i < events.size(); ++i) {
        const InputEvent& event = events[i];
        switch (event.type) {
            case InputEventType::KeyDown:
                keys.insert(static_cast<int>(event.key));
                pressed.insert(static_cast<int>(event.key));
                break;
            case InputEventType::KeyUp: keys.erase(static_cast<int>(event.key)); break;
            case InputEventType::MouseMove:
                if (!event.fromTouch) mouse = event.position;
                break;
            case InputEventType::MouseButtonDown:
                if (event.fromTouch || event.button != 0) break;
                mouse = event.position;
                mouseDown = clicked = true;
                break;
            case InputEventType::MouseButtonUp:
                if (event.fromTouch || event.button != 0) break;
                mouse = event.position;
                mouseDown = false;
                break;
            case InputEventType::TouchDown:
                fingers[event.touchId] = event.position;
                tapped[event.touchId] = event.position;
                break;
            case InputEventType::TouchMove:
                fingers[event.touchId] = event.position;
                // A finger that landed in an earlier poll is not in tapped, so its release drops
                // it from this very line.
                if (tapped.count(event.touchId)) tapped[event.touchId] = event.position;
                break;
            case InputEventType::TouchUp:
            case InputEventType::TouchCancel:
                fingers.erase(event.touchId);
                if (tapped.count(event.touchId)) tapped[event.touchId] = event.position;
                break;
            case InputEventType::MouseWheel: break;
        }
    }
    std::map<std::int64_t, Vector2> touchedThisFrame = std::move(tapped);
    // Fingers still down win over tapped ones: an id lifted and set down again is written once, at
    // its latest position.
    for (const auto& [id, at] : fingers) touchedThisFrame[id] = at;
    std::set<int> keysThisFrame = std::move(pressed);
    keysThisFrame.insert(keys.begin(), keys.end());
    const bool down = mouseDown || clicked;

    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    const int frame = Time::FrameCount();
    // With lastFrame 5, frame 6 needs no number, while frame 9 writes "frame": 9.
    if (frame != lastFrame + 1) line["frame"] = frame;
    lastFrame = frame;
    if (!touchedThisFrame.empty()) {
        nlohmann::ordered_json touches = nlohmann::ordered_json::array();
        for (const auto& [id, at] : touchedThisFrame) touches.push_back({{"id", id}, {"x", Pixel(at.x)}, {"y", Pixel(at.y)}});
        line["touches"] = std::move(touches);
    }
    if (!keysThisFrame.empty()) {
        nlohmann::ordered_json names = nlohmann::ordered_json::array();
        for (const int key : keysThisFrame) names.push_back(std::string(KeyCodeName(static_cast<KeyCode>(key))));
        line["keys"] = std::move(names);
    }
    // The comparison is with the last written values, not the last poll. A click within one frame
    // writes down as true here; the next poll finds mouseDown false against writtenDown true and
    // writes the release.
    if (mouse.x != writtenMouse.x || mouse.y != writtenMouse.y || down != writtenDown) {
        line["mouse"] = {{"x", Pixel(mouse.x)}, {"y", Pixel(mouse.y)}, {"down", down}};
        writtenMouse = mouse;
        writtenDown = down;
    }
    text += line.dump();
    text += '\n';
    ++lines;
}

}  // namespace engine
