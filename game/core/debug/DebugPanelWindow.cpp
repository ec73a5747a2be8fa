/*
 * Draws the debug panel as an ImGui window and forwards each click to the live DebugPanel. Install
 * registers Draw with the overlay; Draw looks the panel up again on each call through GameUI and
 * stops unless the static open flag is set. It keeps no state of its own.
 */
#include "core/debug/DebugPanelWindow.h"

#include "core/debug/DebugPanel.h"
#include "engine/platform/DebugOverlay.h"
#include "engine/ui/Text.h"
#include "presentation/ui/GameUI.h"

#include <imgui.h>

namespace {

// Puts the buttons on one line: SameLine precedes each button but the first, which starts a new
// line. A click runs its operation at once, in the middle of drawing.
void Row(DebugPanel& panel, std::initializer_list<std::pair<const char*, void (DebugPanel::*)()>> buttons) {
    bool first = true;
    for (const auto& [label, operation] : buttons) {
        if (!first) ImGui::SameLine();
        first = false;
        if (ImGui::Button(label)) (panel.*operation)();
    }
}

void Draw() {
    GameUI* ui = GameUI::I();
    DebugPanel* panel = ui ? ui->DebugPanel() : nullptr;
    // Returns before Begin, so Begin and End stay paired.
    if (!panel || !DebugPanel::isPanelOpened) return;
    // The position applies only when ImGui has no stored one, so a window that was moved stays
    // where it was put.
    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
    ImGui::Begin("Debug");
    // Drawn unformatted, so a percent sign in the version is not read as a format code.
    if (engine::Text* version = panel->gameVersionText.Get()) ImGui::TextUnformatted(version->text().c_str());
    Row(*panel, {{"Restart (R)", &DebugPanel::RestartLevel}, {"Reset all (Shift+R)", &DebugPanel::ResetAll}});
    Row(*panel, {{"Previous level (Q)", &DebugPanel::PreviousLevel},
                 {"Level - 1 (A)", &DebugPanel::PreviousLevelByIndex},
                 {"Level + 1 (S)", &DebugPanel::NextLevelByIndex}});
    Row(*panel, {{"Fast forward (F)", &DebugPanel::ToggleFastForward}, {"UI (U)", &DebugPanel::ToggleUI},
                 {"Hide UI", &DebugPanel::DisableUI}});
    Row(*panel, {{"Construct all (O)", &DebugPanel::ConstructAll}, {"Construct next (P)", &DebugPanel::ConstructNext}});
    Row(*panel, {{"Upgrade tools (D)", &DebugPanel::UpgradeTools}, {"Upgrade armors (G)", &DebugPanel::UpgradeArmors},
                 {"God mode (Z)", &DebugPanel::ToggleGodMode}});
    Row(*panel, {{"FPS", &DebugPanel::ToggleFPS}, {"Timer", &DebugPanel::ToggleTimer}, {"Info", &DebugPanel::ToggleInfo},
                 {"Banner preview", &DebugPanel::ToggleBannerPreview}});
    Row(*panel, {{"Add resources", &DebugPanel::AddResources}, {"Clear resources", &DebugPanel::ClearResources},
                 {"Clear tools", &DebugPanel::ClearTools}, {"Clear armors", &DebugPanel::ClearArmors}});
    ImGui::Separator();
    // These buttons stay active with no saves in the profile; LoadDebugSave then rejects the index
    // and logs an error.
    if (ImGui::Button("<")) panel->SwitchSaveIndex(false);
    ImGui::SameLine();
    ImGui::Text("Load Save: %d", panel->SaveIndex());
    ImGui::SameLine();
    if (ImGui::Button(">")) panel->SwitchSaveIndex(true);
    ImGui::SameLine();
    if (ImGui::Button("Load save")) panel->LoadDebugSave();
    if (ImGui::Button("Close (T)")) panel->ClosePanel();
    ImGui::End();
}

}  // namespace

engine::Subscription DebugPanelWindow::Install() { return engine::DebugOverlay::AddPanel(&Draw); }
