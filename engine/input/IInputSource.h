#pragma once
// Where Input's events come from: the window on the desktop, a script in tests and headless runs.

#include "engine/input/InputEvent.h"

#include <vector>

namespace engine {

class IInputSource {
public:
    virtual ~IInputSource() = default;
    // Appends, in order, what happened since the previous call. Called once per frame.
    virtual void Poll(std::vector<InputEvent>& events) = 0;
    // Whether a mouse is attached. Its left button then also acts as a finger.
    virtual bool MousePresent() const = 0;
};

}  // namespace engine
