/*
 * Keeps a queue of events sorted by frame and hands out the due ones at each poll. A script is
 * split into words, parsed line by line into events and queued through the same PushAt that direct
 * callers use, so scripted and pushed events mix in one order. Delivery depends on
 * Time::FrameCount() at the moment of the poll.
 */
#include "engine/input/ScriptedInputSource.h"

#include "engine/core/Time.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <type_traits>

namespace engine {
namespace {

// The words are views into the line, so the script text must outlive them. A carriage return
// counts as a space, which lets scripts with Windows line ends parse.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// The whole word must be a number: "12x" fails because parsing stops before the end. The finite
// check is needed because from_chars accepts "inf" and "nan" for floating-point types.
template <class T>
bool Number(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(out)) return false;
    }
    return ec == std::errc() && ptr == end;
}

// Reads x and y from words at and at + 1. On failure p may already hold the new x.
bool Point(const std::vector<std::string_view>& w, std::size_t at, Vector2& p) {
    return w.size() > at + 1 && Number(w[at], p.x) && Number(w[at + 1], p.y);
}

// Reads one event line (after the frame number); an empty string when it is understood.
std::string ReadEvent(const std::vector<std::string_view>& w, InputEvent& e) {
    // The caller has checked that there are at least two words.
    const std::string_view kind = w[1];
    if (kind == "key_down" || kind == "key_up") {
        if (w.size() != 3) return "a key event takes one key name";
        KeyCode key;
        if (!ParseKeyCode(w[2], key)) return "unknown key '" + std::string(w[2]) + "'";
        e = kind == "key_down" ? InputEvent::KeyDown(key) : InputEvent::KeyUp(key);
        return {};
    }
    if (kind == "mouse_move" || kind == "mouse_down" || kind == "mouse_up") {
        Vector2 p;
        const bool withButton = kind != "mouse_move";
        if (!Point(w, 2, p) || w.size() > (withButton ? 5u : 4u)) return "a mouse event takes x y" +
                                                                         std::string(withButton ? " [button]" : "");
        int button = 0;
        // Without a fifth word the button stays 0, the left one.
        if (w.size() == 5 && (!Number(w[4], button) || button < 0 || button > 2)) return "a button is 0, 1 or 2";
        e = kind == "mouse_move"  ? InputEvent::MouseMove(p)
            : kind == "mouse_down" ? InputEvent::MouseDown(p, button)
                                   : InputEvent::MouseUp(p, button);
        return {};
    }
    if (kind == "wheel") {
        float notches = 0;
        if (w.size() != 3 || !Number(w[2], notches)) return "a wheel event takes one number";
        e = InputEvent::Wheel(notches);
        return {};
    }
    if (kind == "touch_down" || kind == "touch_move" || kind == "touch_up" || kind == "touch_cancel") {
        std::int64_t id = 0;
        Vector2 p;
        if (w.size() != 5 || !Number(w[2], id) || !Point(w, 3, p)) return "a touch event takes id x y";
        e = kind == "touch_down"   ? InputEvent::TouchDown(id, p)
            : kind == "touch_move" ? InputEvent::TouchMove(id, p)
            : kind == "touch_up"   ? InputEvent::TouchUp(id, p)
                                   : InputEvent::TouchCancel(id, p);
        return {};
    }
    return "unknown event '" + std::string(kind) + "'";
}

}  // namespace

// INT_MIN sorts before other frame numbers and is never later than the current frame, so the next
// poll delivers it, ahead of events with a later frame number.
void ScriptedInputSource::Push(InputEvent event) { PushAt(INT_MIN, event); }

void ScriptedInputSource::PushAt(int frame, InputEvent event) {
    // The rising order number keeps events of the same frame in the order they were queued. With
    // frames 5 and 7 pending, another event for 5 lands between them.
    Scheduled s{frame, nextOrder++, event};
    auto at = std::upper_bound(pending.begin(), pending.end(), s, [](const Scheduled& a, const Scheduled& b) {
        return a.frame != b.frame ? a.frame < b.frame : a.order < b.order;
    });
    pending.insert(at, s);
}

bool ScriptedInputSource::LoadScript(std::string_view script, std::string* error) {
    // Events are gathered here first, so that a bad line can return without having touched the
    // queue.
    std::vector<std::pair<int, InputEvent>> parsed;
    int lineNumber = 0;
    while (!script.empty()) {
        const std::size_t end = script.find('\n');
        const std::string_view line = script.substr(0, end);
        // The last line may lack a newline; the rest then becomes empty and the loop ends.
        script = end == std::string_view::npos ? std::string_view{} : script.substr(end + 1);
        ++lineNumber;
        const auto w = Words(line);
        if (w.empty() || w[0].front() == '#') continue;
        int frame = 0;
        std::string problem;
        InputEvent e;
        if (w.size() < 2 || !Number(w[0], frame))
            problem = "a line starts with a frame number and an event";
        else
            problem = ReadEvent(w, e);
        if (!problem.empty()) {
            if (error) *error = "line " + std::to_string(lineNumber) + ": " + problem;
            return false;
        }
        parsed.emplace_back(frame, e);
    }
    // Script lines need not be sorted by frame, since PushAt finds each event's place.
    for (const auto& [frame, e] : parsed) PushAt(frame, e);
    return true;
}

void ScriptedInputSource::Poll(std::vector<InputEvent>& events) {
    const int now = Time::FrameCount();
    // The queue is sorted, so the due events are a prefix. If frames 8 and then 10 are polled, the
    // second poll also delivers what was set for 9.
    std::size_t n = 0;
    while (n < pending.size() && pending[n].frame <= now) events.push_back(pending[n++].event);
    pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(n));
}

}  // namespace engine
