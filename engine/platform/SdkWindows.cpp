/*
 * Draws the SDK's banner, ad and rate popup from the state the SDK reports in each frame, keeping
 * none of its own. Install switches the ads to manual resolution and registers one overlay panel
 * that runs the three drawing functions. Button presses go straight back to the SDK or its ad
 * service, and the next frame shows the result.
 */
#include "engine/platform/SdkWindows.h"

#include "engine/platform/DebugOverlay.h"
#include "engine/platform/PublisherSdk.h"

#include <imgui.h>

#include <string>

namespace engine {
namespace {

// Must be called just before Begin, since it applies to the next window. The place is set anew on
// every call, so it follows a resized display: on 1280 x 720 a 360 x 170 window lands at (460,
// 275).
void Centre(float width, float height) {
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2((display.x - width) * 0.5f, (display.y - height) * 0.5f), ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(width, height), ImGuiCond_Always);
}

// Near the top edge, centred across: where a phone's own review sheet leaves the game's buttons
// (a rate-us screen's among them) free to reach.
void TopCentre(float width, float height) {
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2((display.x - width) * 0.5f, display.y * 0.03f), ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(width, height), ImGuiCond_Always);
}

constexpr ImGuiWindowFlags FIXED = ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse;

void DrawAd(PublisherSdk& sdk) {
    AdService& ads = sdk.Ads();
    const auto& showing = ads.ShowingAd();
    if (!showing) return;
    const bool rewarded = showing->kind == AdKind::Rewarded;
    Centre(360, 170);
    // The null pointer leaves out the title bar's close button, so the ad can be answered only
    // through the buttons below. End must follow Begin whatever Begin returns.
    ImGui::Begin(rewarded ? "Rewarded ad" : "Interstitial ad", nullptr, FIXED);
    ImGui::TextUnformatted(showing->placement.c_str());
    ImGui::Spacing();
    // Resolve may change the ad that showing refers to, so its kind and placement are read before
    // any button can call it.
    if (ImGui::Button(rewarded ? "Watch to the end" : "Close ad")) ads.Resolve(AdService::Resolution::Finished);
    ImGui::SameLine();
    if (ImGui::Button("Skip")) ads.Resolve(AdService::Resolution::Skipped);
    ImGui::SameLine();
    if (ImGui::Button("Fail")) ads.Resolve(AdService::Resolution::Failed);
    ImGui::End();
}

void DrawRatePopup(PublisherSdk& sdk) {
    if (!sdk.RatePopupOpen()) return;
    TopCentre(320, 84);
    ImGui::Begin("Rate this app", nullptr, FIXED);
    ImGui::TextUnformatted("Enjoying the game?");
    // Both buttons do the same: the popup closes and the player's choice is not kept.
    if (ImGui::Button("Rate")) sdk.CloseRatePopup();
    ImGui::SameLine();
    if (ImGui::Button("Not now")) sdk.CloseRatePopup();
    ImGui::End();
}

void DrawBanner(PublisherSdk& sdk) {
    if (!sdk.Ads().BannerVisible()) return;
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(0, display.y - 50), ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(display.x, 50), ImGuiCond_Always);
    // NoInputs lets clicks on the strip pass through to what lies beneath.
    ImGui::Begin("Banner ad", nullptr, FIXED | ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoInputs);
    ImGui::TextUnformatted("Banner ad");
    ImGui::End();
}

}  // namespace

Subscription SdkWindows::Install(PublisherSdk& sdk) {
    sdk.Ads().SetManualResolution(true);
    // The panel keeps a plain pointer, so the SDK must outlive the returned subscription.
    PublisherSdk* target = &sdk;
    return DebugOverlay::AddPanel([target] {
        DrawBanner(*target);
        DrawAd(*target);
        DrawRatePopup(*target);
    });
}

}  // namespace engine
