#pragma once
// The debug panel's buttons in the window, drawn with Dear ImGui while the panel is open; each
// button calls the panel operation of the same name on the live panel.

#include "engine/core/Event.h"

class DebugPanelWindow {
public:
    // Draws the panel's window for as long as the subscription is held.
    [[nodiscard]] static engine::Subscription Install();
};
