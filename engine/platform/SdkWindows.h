#pragma once
// The publisher SDK's screens in the window, drawn over the game as Dear ImGui windows: the
// banner's place, the interstitial or rewarded ad on screen with buttons that finish, skip or
// fail it, and the rate-the-app popup. While they are installed the SDK's ads wait for a button
// (AdService manual resolution). Headless runs do without them: the ads answer from settings.

#include "engine/core/Event.h"

namespace engine {

class PublisherSdk;

class SdkWindows {
public:
    // Draws the SDK's screens for as long as the subscription is held.
    [[nodiscard]] static Subscription Install(PublisherSdk& sdk);
};

}  // namespace engine
