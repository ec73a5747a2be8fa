/*
 * Stands in for a publisher's ad SDK: it displays nothing, and answers requests with outcomes
 * configured per placement or per ad kind. A show call records the request and queues its
 * callback, and Update delivers callbacks once they are due. Under manual resolution the callback
 * of a shown ad is held until Resolve queues it. The showing field marks the full-screen ad in
 * progress, makes further show calls fail, and is cleared only in Update, so Update must be called
 * regularly.
 */
#include "engine/platform/AdService.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace engine {
namespace {

constexpr const char* BANNER_PLACEMENT = "banner";

std::string_view KindName(AdKind kind) {
    switch (kind) {
        case AdKind::Interstitial: return "interstitial";
        case AdKind::Rewarded: return "rewarded";
        case AdKind::Banner: return "banner";
    }
    return "ad";
}

// Due times are measured on this clock, so the time passed to Update must come from the same one.
double Now() { return static_cast<double>(Time::RealtimeSinceStartup()); }

}  // namespace

AdService::AdService(const SdkSettings& settings) {
    SetAdSeconds(settings.adSeconds);
    // These positions must match the numeric values of AdKind, which index the array elsewhere.
    kinds[0] = settings.interstitial;
    kinds[1] = settings.rewarded;
    kinds[2] = settings.banner;
    for (const auto& [placement, outcome] : settings.placements) placements[placement] = outcome;
}

void AdService::SetOutcome(AdKind kind, AdOutcome outcome) { kinds[static_cast<int>(kind)] = outcome; }

void AdService::SetPlacementOutcome(std::string placement, AdOutcome outcome) {
    placements[std::move(placement)] = outcome;
}

// An infinite length would keep an ad showing for good, and NaN would break the sort in Update, so
// both become 0.
void AdService::SetAdSeconds(double seconds) { adSeconds = std::isfinite(seconds) ? std::max(seconds, 0.0) : 0.0; }

// Until the service is ready everything is unavailable. After that a placement's own outcome
// outranks its kind's: a placement set to Failed fails even where its kind is set to Shown.
AdOutcome AdService::OutcomeFor(AdKind kind, std::string_view placement) const {
    if (!ready) return AdOutcome::Unavailable;
    auto it = placements.find(placement);
    return it != placements.end() ? it->second : kinds[static_cast<int>(kind)];
}

bool AdService::InterstitialAvailable(std::string_view placement) const {
    return OutcomeFor(AdKind::Interstitial, placement) != AdOutcome::Unavailable;
}

bool AdService::RewardedAvailable(std::string_view placement) const {
    return OutcomeFor(AdKind::Rewarded, placement) != AdOutcome::Unavailable;
}

// The reference points into the request list, so callers take what they need from it before
// anything else is recorded.
AdRequest& AdService::Record(AdKind kind, std::string_view placement, AdOutcome outcome) {
    requests.push_back(AdRequest{kind, std::string(placement), outcome, Now()});
    Debug::LogFormat("Publisher SDK: {0} ad \"{1}\" {2}", KindName(kind), placement, AdOutcomeName(outcome));
    return requests.back();
}

void AdService::Queue(double due, bool endsShow, std::function<void()> deliver) {
    pending.push_back(Pending{due, nextOrder++, endsShow, std::move(deliver)});
}

bool AdService::ShowInterstitial(std::string_view placement, std::function<void()> onClose) {
    // An ad in progress makes this one fail, whatever outcome is configured for it.
    AdOutcome outcome = Showing() ? AdOutcome::Failed : OutcomeFor(AdKind::Interstitial, placement);
    const AdRequest& request = Record(AdKind::Interstitial, placement, outcome);
    const double now = request.time;
    switch (outcome) {
        case AdOutcome::Shown:
            showing = request;
            if (manualResolution) {
                manualClose = std::move(onClose);
                manualResult = nullptr;
            } else {
                Queue(now + adSeconds, true, std::move(onClose));
            }
            return true;
        case AdOutcome::Failed:
            // The callback still runs, but from a later Update and not inside this call. Passing
            // false for endsShow keeps it from ending another ad that is in progress.
            Queue(now, false, std::move(onClose));
            return false;
        case AdOutcome::Unavailable:
            // The callback is dropped here and the return value is the only answer, whereas
            // ShowRewarded queues its callback with false for this outcome too.
            return false;
    }
    return false;
}

bool AdService::ShowRewarded(std::string_view placement, std::function<void(bool)> onResult) {
    AdOutcome outcome = Showing() ? AdOutcome::Failed : OutcomeFor(AdKind::Rewarded, placement);
    const AdRequest& request = Record(AdKind::Rewarded, placement, outcome);
    const double now = request.time;
    const bool shown = outcome == AdOutcome::Shown;
    if (shown) showing = request;
    if (shown && manualResolution) {
        manualClose = nullptr;
        manualResult = std::move(onResult);
        return true;
    }
    std::function<void()> deliver;
    // An empty callback is not wrapped, because the wrapper would look callable and throw when
    // run.
    if (onResult) deliver = [onResult = std::move(onResult), shown] { onResult(shown); };
    // This is queued even without a callback, since a shown ad needs its entry to clear showing.
    // With adSeconds 5, an ad shown at 10 ends at 15, while a failed one is due at 10.
    Queue(shown ? now + adSeconds : now, shown, std::move(deliver));
    return shown;
}

bool AdService::Resolve(Resolution resolution) {
    if (!showing || !manualResolution) return false;
    const bool earned = resolution == Resolution::Finished;
    const char* names[] = {"finished", "skipped", "failed"};
    Debug::LogFormat("Publisher SDK: {0} ad \"{1}\" {2}", KindName(showing->kind), showing->placement,
                     names[static_cast<int>(resolution)]);
    std::function<void()> deliver;
    if (showing->kind == AdKind::Rewarded) {
        if (manualResult) deliver = [result = std::move(manualResult), earned] { result(earned); };
    } else {
        deliver = std::move(manualClose);
    }
    // A moved-from std::function has an unspecified value, so both are emptied explicitly.
    manualClose = nullptr;
    manualResult = nullptr;
    // The ad counts as showing until the next Update delivers this entry, so a show call made
    // before then still fails.
    Queue(Now(), true, std::move(deliver));
    return true;
}

void AdService::ShowBanner() {
    bannerRequested = true;
    Record(AdKind::Banner, BANNER_PLACEMENT, OutcomeFor(AdKind::Banner, BANNER_PLACEMENT));
}

void AdService::HideBanner() { bannerRequested = false; }

bool AdService::BannerVisible() const {
    // The outcome is looked up on each call, so a changed setting shows or hides a requested
    // banner without another ShowBanner.
    return bannerRequested && OutcomeFor(AdKind::Banner, BANNER_PLACEMENT) == AdOutcome::Shown;
}

void AdService::Update(double now) {
    // Only what is due now and was queued before this call; callbacks may queue more.
    std::vector<Pending> due;
    // Due entries are moved out of the list before any callback runs, so a callback that queues
    // more cannot disturb the loop below.
    auto split = std::stable_partition(pending.begin(), pending.end(), [now](const Pending& p) { return p.due > now; });
    due.assign(std::make_move_iterator(split), std::make_move_iterator(pending.end()));
    pending.erase(split, pending.end());
    // Entries due at the same time run in the order they were queued. One due at 3 runs before one
    // due at 5 even if it was queued later.
    std::sort(due.begin(), due.end(),
              [](const Pending& a, const Pending& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
    for (auto& p : due) {
        // Cleared before the callback, so that the callback can itself start the next ad.
        if (p.endsShow) showing.reset();
        if (!p.deliver) continue;
        // A callback that throws a standard exception is logged, and the remaining due entries
        // still run.
        try {
            p.deliver();
        } catch (const std::exception& e) {
            Debug::LogErrorFormat("Publisher SDK: an ad callback threw: {0}", e.what());
        }
    }
}

}  // namespace engine
