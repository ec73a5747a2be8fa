/*
 * Keeps one process-wide record of the display, its density and the drawing size, and raises an
 * event when the drawing size or mode changes. SetDisplay moves the drawing size along with the
 * display until the first SetResolution; from then on the two are kept apart. Both write the new
 * state before raising the event, so a listener that reads Width or Height sees the new values.
 */
#include "engine/render/Screen.h"

#include "engine/core/Debug.h"

namespace engine::Screen {
namespace {

constexpr Resolution HEADLESS{1080, 1920, 60};
constexpr float HEADLESS_DPI = 440;

struct ScreenState {
    Resolution display = HEADLESS;
    float dpi = HEADLESS_DPI;
    int width = HEADLESS.width;
    int height = HEADLESS.height;
    int refreshRate = HEADLESS.refreshRate;
    bool fullScreen = true;
    // Once true, SetDisplay leaves the drawing size alone: after a request for 720 x 1280, a
    // display of 1440 x 2560 changes CurrentResolution but not Width.
    bool requested = false;
    Event<> changed;
};

ScreenState& S() {
    static auto* state = new ScreenState();  // outlives every static object
    return *state;
}

}  // namespace

int Width() { return S().width; }
int Height() { return S().height; }
bool FullScreen() { return S().fullScreen; }
float Dpi() { return S().dpi; }
Resolution CurrentResolution() { return S().display; }
int RequestedRefreshRate() { return S().refreshRate; }
Event<>& Changed() { return S().changed; }

void SetResolution(int width, int height, bool fullScreen, int preferredRefreshRate) {
    if (width < 1 || height < 1) {
        Debug::LogErrorFormat("Screen.SetResolution: {0} x {1} is not a valid resolution.", width, height);
        return;
    }
    ScreenState& s = S();
    // Compared before the fields are overwritten. A new refresh rate alone raises nothing.
    const bool change = s.width != width || s.height != height || s.fullScreen != fullScreen;
    s.width = width;
    s.height = height;
    s.fullScreen = fullScreen;
    s.refreshRate = preferredRefreshRate > 0 ? preferredRefreshRate : s.display.refreshRate;
    s.requested = true;
    if (change) s.changed.Invoke();
}

void SetDisplay(Resolution display, float dpi) {
    ScreenState& s = S();
    s.display = display;
    if (dpi > 0) s.dpi = dpi;
    if (!s.requested) {
        const bool change = s.width != display.width || s.height != display.height;
        s.width = display.width;
        s.height = display.height;
        s.refreshRate = display.refreshRate;
        if (change) s.changed.Invoke();
    }
}

// Listeners stay subscribed and are not told of the reset.
void Reset() {
    ScreenState& s = S();
    s.display = HEADLESS;
    s.dpi = HEADLESS_DPI;
    s.width = HEADLESS.width;
    s.height = HEADLESS.height;
    s.refreshRate = HEADLESS.refreshRate;
    s.fullScreen = true;
    s.requested = false;
}

}  // namespace engine::Screen
