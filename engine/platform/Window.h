#pragma once
// The game's window on the desktop: an SDL2 window with an OpenGL 3.3 core context (functions
// through libepoxy). By default it is upright like the phone the game was made for (9:16, as tall
// as the display's usable area allows); it can be resized to any size, and engine::Screen follows
// its drawable size. Closing it asks the frame loop to quit.
//
// Its events reach the engine through WindowInputSource (Input::SetSource): the mouse (whose left
// button Input turns into finger 0), touch fingers, keys and the wheel; positions in pixels of
// engine::Screen from the bottom left.

#include "engine/input/IInputSource.h"

#include <functional>
#include <string>
#include <vector>

union SDL_Event;
struct SDL_Window;

namespace engine {

struct WindowOptions {
    int width = 0;   // 0: the upright default
    int height = 0;
    std::string title = "Quorvane";
    bool hidden = false;  // tests draw without showing it
};

class Window {
public:
    // Opens the window and its context; false with the reason (no display, no OpenGL 3.3) when
    // it cannot. Opening an open window does nothing.
    static bool Open(const WindowOptions& options, std::string& error);
    static void Close();
    static bool IsOpen();

    // Reads the system's events: resizes and closing are handled at once, the rest are kept as
    // input events for WindowInputSource. The window does this at the start of every frame, also
    // while the application is paused (so a paused window can be closed).
    static void PumpEvents();
    // Hands over the input events kept since the last call.
    static void TakeEvents(std::vector<InputEvent>& out);
    // Shows what was drawn (vertical sync as the quality settings say).
    static void Present();

    static int DrawableWidth();
    static int DrawableHeight();
    static SDL_Window* Handle();
    static void* Context();

    // Sees every SDL event before the engine does (the debug overlay); an event it answers true
    // for is its own and goes no further.
    static void SetEventObserver(std::function<bool(const SDL_Event&)> observer);
};

class WindowInputSource : public IInputSource {
public:
    void Poll(std::vector<InputEvent>& events) override { Window::TakeEvents(events); }
    bool MousePresent() const override { return true; }
};

}  // namespace engine
