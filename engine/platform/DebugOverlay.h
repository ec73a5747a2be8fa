#pragma once
// The debug overlay: Dear ImGui panels drawn over everything, last in the frame, in the window
// only. A panel is a function that issues ImGui calls; it runs once per drawn frame while its
// subscription is held. Nothing is set up or drawn while no panel is added.

#include "engine/core/Event.h"

#include <functional>

namespace engine {

class DebugOverlay {
public:
    static Subscription AddPanel(std::function<void()> panel);
    static bool HasPanels();
    // Draws the panels (the window's back end calls it at the end of its frame).
    static void Render();
    // Whether ImGui wants the mouse or keyboard this frame (the game may ignore input then).
    static bool WantsMouse();
    static bool WantsKeyboard();
    static void Shutdown();
};

}  // namespace engine
