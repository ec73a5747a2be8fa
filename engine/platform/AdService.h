#pragma once
// The publisher SDK's ads on the desktop: interstitial, rewarded and banner ads whose outcome per
// kind, or per placement, is chosen by settings or by a test.
//
// As on a phone, a show call never runs its callback inside itself: the callback is queued and
// delivered on the main thread by a later Update, in the order the callbacks fell due.
//   Interstitial  shown: Show returns true; the close callback comes adSeconds later.
//                 failed: Show returns false; the close callback comes at the next Update.
//                 unavailable: not available; Show returns false and no callback ever comes.
//   Rewarded      shown: Show returns true; the result (true, earned) comes adSeconds later.
//                 failed or unavailable: Show returns false; the result false comes at the next Update.
//   Banner        visible while requested and shown; failed and unavailable banners never appear.
// Before the SDK is ready (initialised) every ad is unavailable. A show request while another ad
// is on screen fails. Callbacks that fall due during an Update and queue new callbacks see the new
// ones delivered at the next Update at the earliest.

#include "engine/platform/PlatformSettings.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AdKind { Interstitial = 0, Rewarded = 1, Banner = 2 };

// One show request, as the SDK answered it (kept so that tests and an overlay can read them).
struct AdRequest {
    AdKind kind = AdKind::Interstitial;
    std::string placement;
    AdOutcome outcome = AdOutcome::Shown;
    double time = 0;  // real seconds at the request
};

class AdService {
public:
    AdService() = default;
    explicit AdService(const SdkSettings& settings);

    // The SDK reports itself ready once initialised; until then nothing is available.
    void SetReady(bool isReady) { ready = isReady; }
    bool Ready() const { return ready; }

    void SetOutcome(AdKind kind, AdOutcome outcome);
    void SetPlacementOutcome(std::string placement, AdOutcome outcome);
    void ClearPlacementOutcomes() { placements.clear(); }
    // The outcome a request would get now (unavailable before the SDK is ready).
    AdOutcome OutcomeFor(AdKind kind, std::string_view placement) const;
    void SetAdSeconds(double seconds);
    double AdSeconds() const { return adSeconds; }

    bool InterstitialAvailable(std::string_view placement) const;
    bool ShowInterstitial(std::string_view placement, std::function<void()> onClose);
    bool RewardedAvailable(std::string_view placement) const;
    bool ShowRewarded(std::string_view placement, std::function<void(bool earned)> onResult);

    void ShowBanner();
    void HideBanner();
    bool BannerVisible() const;

    // Delivers every callback due at `now` (real seconds), in order.
    void Update(double now);

    bool Showing() const { return showing.has_value(); }  // an interstitial or rewarded ad is up
    // With manual resolution (a windowed front end showing the ad with its buttons) a shown ad
    // stays up until Resolve; otherwise it ends by itself adSeconds after it was shown.
    void SetManualResolution(bool manual) { manualResolution = manual; }
    bool ManualResolution() const { return manualResolution; }
    // Ends the ad on screen as the player chose: watched to the end (a rewarded ad is earned),
    // skipped or failed (not earned). The callback comes at the next Update. False when no ad
    // waits for a choice.
    enum class Resolution { Finished = 0, Skipped = 1, Failed = 2 };
    bool Resolve(Resolution resolution);
    const std::optional<AdRequest>& ShowingAd() const { return showing; }
    const std::vector<AdRequest>& Requests() const { return requests; }
    void ClearRequests() { requests.clear(); }
    std::size_t PendingCallbacks() const { return pending.size(); }

private:
    struct Pending {
        double due = 0;
        std::uint64_t order = 0;
        bool endsShow = false;
        std::function<void()> deliver;
    };

    AdRequest& Record(AdKind kind, std::string_view placement, AdOutcome outcome);
    void Queue(double due, bool endsShow, std::function<void()> deliver);

    bool ready = false;
    bool manualResolution = false;
    std::function<void()> manualClose;
    std::function<void(bool)> manualResult;
    double adSeconds = 2.0;
    AdOutcome kinds[3] = {AdOutcome::Shown, AdOutcome::Shown, AdOutcome::Shown};
    std::map<std::string, AdOutcome, std::less<>> placements;
    bool bannerRequested = false;
    std::optional<AdRequest> showing;
    std::vector<AdRequest> requests;
    std::vector<Pending> pending;
    std::uint64_t nextOrder = 0;
};

}  // namespace engine
