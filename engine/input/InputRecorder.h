#pragma once
// Records a real play: passes another source's events on unchanged and notes, once per frame,
// what is held in that frame, as the game's recorded-input lines read it: one JSON object per
// frame, {"touches": [{"id": 0, "x": 540, "y": 960}], "keys": ["LeftArrow"], "mouse": {"x": 10,
// "y": 20, "down": true}}, "{}" for a frame with nothing held. A key, finger or button pressed
// and let go within one frame counts as held in that frame, so that no tap is lost. "mouse" is
// written when the pointer moved or its left button changed (it starts at rest at 0, 0); "frame" when a line is not the one
// after the previous (the first line is frame 1).

#include "engine/input/IInputSource.h"
#include "engine/math/Vector2.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {

class InputRecorder : public IInputSource {
public:
    explicit InputRecorder(IInputSource& source) : source(source) {}

    void Poll(std::vector<InputEvent>& events) override;
    bool MousePresent() const override { return source.MousePresent(); }

    // The lines recorded so far, each ending in a newline.
    const std::string& Text() const { return text; }
    int Frames() const { return lines; }

private:
    IInputSource& source;
    std::string text;
    int lines = 0;
    int lastFrame = 0;
    std::map<std::int64_t, Vector2> fingers;  // held at the end of the last poll
    std::set<int> keys;
    Vector2 mouse;
    bool mouseDown = false;
    Vector2 writtenMouse;  // as the last "mouse" said (at first: resting at the origin)
    bool writtenDown = false;
};

}  // namespace engine
