#pragma once
// The screen the game draws to: the drawing size (Width, Height), the display's own resolution
// and refresh rate, and resolution requests. Headless, the display is 1080 x 1920 at 60 Hz (a
// phone held upright) and a request takes effect at once; the windowed build reports its window
// through SetDisplay and follows requests through Changed().

#include "engine/core/Event.h"

namespace engine {

struct Resolution {
    int width = 0;
    int height = 0;
    int refreshRate = 0;  // Hz

    friend constexpr bool operator==(const Resolution&, const Resolution&) = default;
};

namespace Screen {

int Width();
int Height();
bool FullScreen();
float Dpi();
// The display's resolution (not changed by SetResolution).
Resolution CurrentResolution();

// Requests a drawing size; a refresh rate of 0 keeps the display's. Sizes below 1 are refused
// (logged).
void SetResolution(int width, int height, bool fullScreen, int preferredRefreshRate = 0);
// The refresh rate asked for by the last request (the display's before any).
int RequestedRefreshRate();

// Raised after the drawing size or mode changed.
Event<>& Changed();

// For the platform layer: the display's resolution and density; the drawing size follows it
// until a resolution is requested.
void SetDisplay(Resolution display, float dpi = 0);
// Back to the headless display, with no request (tests).
void Reset();

}  // namespace Screen

}  // namespace engine
