#pragma once
// Remote document "remoteRefineries": the tiers of each refinery.

#include "engine/io/RecordField.h"

#include <string>
#include <vector>

// A resource key (in a price) or a product key (in an ad product) with an amount.
struct TierResource {
    std::string k;
    int c = 0;

    const std::string& Key() const { return k; }
    int Amount() const { return c; }

    static constexpr auto Fields() {
        return engine::FieldList(engine::Field("k", &TierResource::k), engine::Field("c", &TierResource::c));
    }
};

struct RemoteRefineryTier {
    std::string pk;               // product key of the tier
    int c = 0;                    // product amount per refining
    std::vector<TierResource> r;  // the price
    TierResource ad;              // given for a rewarded ad; missing counts as an empty key and amount 0
    float ssm = 0;                // smart-system multiplier

    const std::string& ProductKey() const { return pk; }
    int Amount() const { return c; }
    const std::vector<TierResource>& Requirements() const { return r; }
    const TierResource& AdProduct() const { return ad; }
    float SmartSystemMultiplier() const { return ssm; }

    static constexpr auto Fields() {
        using engine::Field;
        return engine::FieldList(Field("pk", &RemoteRefineryTier::pk), Field("c", &RemoteRefineryTier::c),
                                 Field("r", &RemoteRefineryTier::r), Field("ad", &RemoteRefineryTier::ad),
                                 Field("ssm", &RemoteRefineryTier::ssm));
    }
};

struct RemoteRefinery {
    std::string k;                      // refinery key
    std::vector<RemoteRefineryTier> t;  // the tiers in order

    const std::string& Key() const { return k; }
    const std::vector<RemoteRefineryTier>& RemoteRefineryTiers() const { return t; }

    static constexpr auto Fields() {
        return engine::FieldList(engine::Field("k", &RemoteRefinery::k), engine::Field("t", &RemoteRefinery::t));
    }
};

struct RefineryRemotes {
    std::vector<RemoteRefinery> remoteRefineries;

    const std::vector<RemoteRefinery>& RemoteRefineries() const { return remoteRefineries; }

    static constexpr auto Fields() {
        return engine::FieldList(engine::Field("remoteRefineries", &RefineryRemotes::remoteRefineries));
    }
};
