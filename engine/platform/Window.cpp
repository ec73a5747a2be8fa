/*
 * Runs the single SDL window with its OpenGL context and turns SDL events into engine input
 * events. All functions work on one shared WindowState: Open fills it and hooks the event pump
 * into the input stage and vertical sync to quality changes, and Close drops both hooks.
 * PumpEvents drains SDL's queue, handles resizes and quit requests at once and appends input to a
 * pending list, which TakeEvents empties. Pointer positions are scaled by the size stored in
 * Screen, so UpdateScreen has to run after opening and after every resize.
 */
#include "engine/platform/Window.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/FrameStage.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Screen.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>

namespace engine {
namespace {

// A null window means closed. Width and height hold the drawable size in pixels, which can be
// larger than the window's own size on high-density displays.
struct WindowState {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    int width = 0, height = 0;
    // ApplySwapInterval computes only 0 or 1, so -2 matches neither and the first call after
    // opening reaches SDL.
    int swapInterval = -2;
    // Close leaves the observer in place, so it also serves a window opened later.
    std::function<bool(const SDL_Event&)> observer;
    Subscription qualityHook;
    Subscription pump;
    std::vector<InputEvent> pending;
};

WindowState& W() {
    static auto* state = new WindowState();  // outlives every static object
    return *state;
}

// Any positive VSync count becomes interval 1, so a count of 2 still waits for one refresh. SDL
// applies the interval to the current context, so one must be current when the value changes.
void ApplySwapInterval() {
    WindowState& w = W();
    const int interval = QualitySettings::VSyncCount() > 0 ? 1 : 0;
    if (interval == w.swapInterval) return;
    w.swapInterval = interval;
    SDL_GL_SetSwapInterval(interval);
}

// Falls back to display 0 when the window's display is unknown, and to 60 Hz when the mode can't
// be read or reports no rate.
void UpdateScreen() {
    WindowState& w = W();
    SDL_GL_GetDrawableSize(w.window, &w.width, &w.height);
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(w.window);
    const int refresh = SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
    float dpi = 0;
    SDL_GetDisplayDPI(display < 0 ? 0 : display, &dpi, nullptr, nullptr);
    // Screen gets at least 1 x 1, while the stored width and height keep the raw values that
    // DrawableWidth and DrawableHeight return.
    Screen::SetDisplay({std::max(w.width, 1), std::max(w.height, 1), refresh}, dpi);
}

// Letters and digits are mapped by offset: SDLK_c lies 2 past SDLK_a and becomes KeyCode::A + 2.
// This needs both enums to keep these runs contiguous and in order. Keys not listed give None,
// which PumpEvents drops.
KeyCode MapKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    switch (k) {
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_RETURN: return KeyCode::Return;
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RALT: return KeyCode::RightAlt;
        case SDLK_LALT: return KeyCode::LeftAlt;
        default: return KeyCode::None;
    }
}

// Window pixels (top left origin, window coordinates) to screen pixels from the bottom left.
Vector2 ToScreen(float x, float y) {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(W().window, &ww, &wh);
    // Window coordinates and drawable pixels can differ: a 400-wide window with an 800-wide
    // drawable gives sx = 2, so x = 100 becomes 200.
    const float sx = static_cast<float>(Screen::Width()) / static_cast<float>(std::max(ww, 1));
    const float sy = static_cast<float>(Screen::Height()) / static_cast<float>(std::max(wh, 1));
    // The flip uses the window height, so it has to come before the scaling.
    return {x * sx, (static_cast<float>(wh) - y) * sy};
}

// SDL numbers the middle button before the right one; here right is 1 and middle 2. Other buttons
// give -1, which the caller skips.
int MapButton(Uint8 b) { return b == SDL_BUTTON_LEFT ? 0 : b == SDL_BUTTON_RIGHT ? 1 : b == SDL_BUTTON_MIDDLE ? 2 : -1; }

}  // namespace

bool Window::Open(const WindowOptions& options, std::string& error) {
    WindowState& w = W();
    // The options are not applied to a window that is already open.
    if (w.window) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no display could be opened (") + SDL_GetError() + ")";
        return false;
    }
    // SDL reads these attributes while creating the window and context, so they must be set before
    // both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    int width = options.width, height = options.height;
    // If either size is missing, both are replaced.
    if (width <= 0 || height <= 0) {
        // Upright 9:16, as tall as the usable area allows (leaving room for the title bar).
        SDL_Rect usable{0, 0, 1080, 1920};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 720, 1280};
        // A usable area of 1920 x 1040 gives height 976 and width 549. One of 600 x 1920 first
        // gives 1044 x 1856, too wide, and so ends as 600 x 1066.
        height = std::max(320, usable.h - 64);
        width = height * 9 / 16;
        if (width > usable.w) {
            width = usable.w;
            height = width * 16 / 9;
        }
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    w.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!w.window) {
        error = std::string("the window could not be created (") + SDL_GetError() + ")";
        // Close quits the subsystems only when a window or context exists, so this path has to do
        // it itself.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    w.context = SDL_GL_CreateContext(w.window);
    if (!w.context) {
        // The message is built before Close, whose SDL calls could replace the error text.
        error = std::string("no OpenGL 3.3 core context (") + SDL_GetError() + ")";
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(w.window, w.context);
    // Needs a current context. Epoxy reports major * 10 + minor, so 33 stands for 3.3.
    if (epoxy_gl_version() < 33) {
        error = "the OpenGL version is below 3.3";
        Close();
        return false;
    }
    // Close keeps the last interval; forgetting it here makes the new context receive its own
    // setting.
    w.swapInterval = -2;
    ApplySwapInterval();
    w.qualityHook = QualitySettings::Changed().Subscribe([] { ApplySwapInterval(); });
    // One place ahead of the input devices, so events pumped in a frame are already waiting when
    // the devices are read.
    w.pump = Application::Join(FrameStage::Input, StagePlace::InputDevices - 1, [] { PumpEvents(); }, true);
    // Fills the drawable size that the log line below prints.
    UpdateScreen();
    Debug::LogFormat("Window {0} x {1}, OpenGL {2} ({3})", w.width, w.height,
                     reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                     reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return true;
}

// The hooks go first, so neither runs on a window being torn down, and the context goes before the
// window it was made for. With nothing open, no SDL call is made.
void Window::Close() {
    WindowState& w = W();
    w.qualityHook = {};
    w.pump = {};
    w.pending.clear();
    if (w.context) SDL_GL_DeleteContext(w.context);
    if (w.window) SDL_DestroyWindow(w.window);
    // Tests the old pointers, so they may be cleared only afterwards.
    if (w.window || w.context) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    w.context = nullptr;
    w.window = nullptr;
}

bool Window::IsOpen() { return W().window != nullptr; }
int Window::DrawableWidth() { return W().width; }
int Window::DrawableHeight() { return W().height; }
SDL_Window* Window::Handle() { return W().window; }
void* Window::Context() { return W().context; }
void Window::SetEventObserver(std::function<bool(const SDL_Event&)> observer) { W().observer = std::move(observer); }

void Window::Present() {
    if (W().window) SDL_GL_SwapWindow(W().window);
}

// Appends behind whatever the caller's list already holds, keeping arrival order.
void Window::TakeEvents(std::vector<InputEvent>& out) {
    WindowState& w = W();
    out.insert(out.end(), w.pending.begin(), w.pending.end());
    w.pending.clear();
}

// The limit is applied before polling: with 5000 events waiting, the oldest 904 go. The list can
// pass 4096 again during the poll, until the next call trims it.
void Window::PumpEvents() {
    WindowState& w = W();
    if (!w.window) return;
    std::vector<InputEvent>& out = w.pending;
    // While paused nothing takes them: the oldest go when too many wait.
    if (out.size() > 4096) out.erase(out.begin(), out.begin() + static_cast<long>(out.size() - 4096));
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // A claimed event also skips the resize and quit handling below.
        if (w.observer && w.observer(e)) continue;
        switch (e.type) {
            case SDL_QUIT: Application::Quit(); break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) UpdateScreen();
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) Application::Quit();
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // A held key sends repeated key-downs; dropping them leaves one down and one up
                // per press.
                if (e.key.repeat) break;
                const KeyCode key = MapKey(e.key.keysym.sym);
                if (key != KeyCode::None) out.push_back(e.type == SDL_KEYDOWN ? InputEvent::KeyDown(key) : InputEvent::KeyUp(key));
                break;
            }
            case SDL_MOUSEMOTION: {
                InputEvent m = InputEvent::MouseMove(ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                // SDL also makes mouse events out of touches, under this id. The mark tells them
                // from a real mouse, since the same touch arrives as finger events too.
                m.fromTouch = e.motion.which == SDL_TOUCH_MOUSEID;
                out.push_back(m);
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                const int button = MapButton(e.button.button);
                if (button < 0) break;
                const Vector2 p = ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                InputEvent m = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::MouseDown(p, button) : InputEvent::MouseUp(p, button);
                m.fromTouch = e.button.which == SDL_TOUCH_MOUSEID;
                out.push_back(m);
                break;
            }
            case SDL_MOUSEWHEEL: out.push_back(InputEvent::Wheel(static_cast<float>(e.wheel.y))); break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Finger positions are fractions of the window, so they become window coordinates
                // before ToScreen: 0.5 in a 400-wide window is 200.
                int ww = 1, wh = 1;
                SDL_GetWindowSize(w.window, &ww, &wh);
                const Vector2 p = ToScreen(e.tfinger.x * static_cast<float>(ww), e.tfinger.y * static_cast<float>(wh));
                const auto id = static_cast<std::int64_t>(e.tfinger.fingerId);
                out.push_back(e.type == SDL_FINGERDOWN ? InputEvent::TouchDown(id, p)
                              : e.type == SDL_FINGERUP ? InputEvent::TouchUp(id, p)
                                                       : InputEvent::TouchMove(id, p));
                break;
            }
            default: break;
        }
    }
}

}  // namespace engine
