/*
 * Draws subscribed ImGui panels into the engine's SDL window through ImGui's SDL2 and OpenGL 3
 * back ends. Set-up waits for the first Render that finds both a panel and an open window. From
 * then on the window's events are fed to ImGui, until Shutdown undoes the set-up; the panels stay
 * subscribed, so a later Render can set up again.
 */
#include "engine/platform/DebugOverlay.h"

#include "engine/platform/Window.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

namespace engine {
namespace {

struct OverlayState {
    Event<> panels;
    bool ready = false;
};

OverlayState& O() {
    static auto* state = new OverlayState();  // outlives every static object
    return *state;
}

bool Ready() {
    OverlayState& o = O();
    if (o.ready) return true;
    if (!Window::IsOpen()) return false;
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    // With no file name ImGui neither loads nor saves its window layout.
    ImGui::GetIO().IniFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(Window::Handle(), Window::Context());
    ImGui_ImplOpenGL3_Init("#version 330 core");
    Window::SetEventObserver([](const SDL_Event& e) {
        ImGui_ImplSDL2_ProcessEvent(&e);
        // A press on one of the panels (an advert's buttons) is theirs, not a finger on the game.
        return e.type == SDL_MOUSEBUTTONDOWN && ImGui::GetIO().WantCaptureMouse;
    });
    o.ready = true;
    return true;
}

}  // namespace

Subscription DebugOverlay::AddPanel(std::function<void()> panel) { return O().panels.Subscribe(std::move(panel)); }
bool DebugOverlay::HasPanels() { return O().panels.Count() > 0; }

void DebugOverlay::Render() {
    // The panel test comes first so that no ImGui context is made while there is nothing to draw.
    if (!HasPanels() || !Ready()) return;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    O().panels.Invoke();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

// The ready test must come first, as GetIO needs a live ImGui context.
bool DebugOverlay::WantsMouse() { return O().ready && ImGui::GetIO().WantCaptureMouse; }
bool DebugOverlay::WantsKeyboard() { return O().ready && ImGui::GetIO().WantCaptureKeyboard; }

void DebugOverlay::Shutdown() {
    OverlayState& o = O();
    if (!o.ready) return;
    // The observer calls into ImGui, so it goes first; the back ends follow, and the context they
    // use goes last.
    Window::SetEventObserver(nullptr);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    o.ready = false;
}

}  // namespace engine
