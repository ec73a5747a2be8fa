/*
 * Writes a default-constructed config out as JSON and compares its keys, their order and their
 * values with a table, then checks the helpers that interpret the numbers. Adding, moving or
 * changing a key in RemoteGameConfig means changing the table in the same way, and KEY_COUNT with
 * it when the number changes.
 */
#include "core/remote/RemoteGameConfig.h"
#include "core/remote/TesmonGameConfig.h"

#include "engine/io/JsonRecord.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

struct KeyDefault {
    // The value is kept as JSON so that one table can hold whole numbers, fractions and text; its
    // kind later decides how it is compared.
    const char* key;
    nlohmann::json value;
};

// Every remote key, in declaration order, with the value of a record nobody delivered to.
const std::vector<KeyDefault>& Defaults() {
    static const std::vector<KeyDefault> table{
        {"debugPanelEnabled", 0},
        {"audioMusicEnabled", 1},
        {"audioSoundEnabled", 1},
        {"hapticsEnabled", 1},
        {"bannerEnabled", 0},
        {"nonInteractionAdsEnabled", 0},
        {"adBreakEnabled", 1},
        {"graphicsDefaultSetting", 0},
        {"graphicsTargetFrameRate", 0},
        {"rateUsInterstitialBlock", 5.0},
        {"progressionRemoteLevels", "{}"},
        {"progressionManualLevels", "{}"},
        {"progressionRandomLevels", "{}"},
        {"planetConstructionRequirements", "{}"},
        {"remoteResources", "{}"},
        {"refineriesSmartRewardSystem", 0},
        {"remoteRefineries", "{}"},
        {"environmentSequence", "{}"},
        {"remoteDisabledGangs", "{}"},
        {"remotePawnsData", "{}"},
        {"remotePawnLootDrops", "{}"},
        {"remoteToolStatsData", "{}"},
        {"remoteArmorStatsData", "{}"},
        {"delayCompleteConstructionInterstitial", 0.5},
        {"delaySharkActivation", 4.0},
        {"delayBetweenNonInteractionAds", 300.0},
        {"cooldownConstruct", 0.05},
        {"activeUIResourceCountOnCollapsed", 6},
        {"activeUIJoystickEnabled", 1},
        {"worldUIMaxRenderDistance", 3900.0},
        {"worldUIMinRenderDistance", 2800.0},
    };
    return table;
}

TEST(RemoteGameConfigTest, AllThirtyOneKeysWithTheirDefaultsInOrder) {
    const TesmonGameConfig config;  // the SDK's type starts from the same defaults
    // An ordered_json keeps the keys as they were written, whereas a plain nlohmann::json would
    // sort them and hide a change of order. The cast limits the output to the base record.
    const auto written = nlohmann::ordered_json::parse(engine::ToJson(static_cast<const RemoteGameConfig&>(config)));
    ASSERT_EQ(written.size(), Defaults().size());
    // This ties the constant to the table, and the size check above also keeps the index in the
    // loop within bounds.
    ASSERT_EQ(Defaults().size(), static_cast<std::size_t>(RemoteGameConfig::KEY_COUNT));
    std::size_t index = 0;
    for (auto it = written.begin(); it != written.end(); ++it, ++index) {
        const KeyDefault& expected = Defaults()[index];
        EXPECT_EQ(it.key(), expected.key);
        // A float such as 0.05 does not equal the double 0.05 exactly, so fractions are compared
        // as floats and the rest exactly.
        if (expected.value.is_number_float())
            EXPECT_FLOAT_EQ(it->get<float>(), expected.value.get<float>()) << expected.key;
        else
            EXPECT_EQ(*it, expected.value) << expected.key;
    }
}

TEST(RemoteGameConfigTest, SwitchesAreOnOnlyAtOneWhileAudioAndHapticsDefaultsAreOnUnlessZero) {
    struct Case {
        int value;
        bool on;
        bool notOff;
    };
    // The helpers differ at 2 and -1: IsOn accepts 1 alone, while IsNotOff accepts whatever is not
    // 0.
    for (const Case c : {Case{1, true, true}, Case{0, false, false}, Case{2, false, true}, Case{-1, false, true}}) {
        EXPECT_EQ(RemoteGameConfig::IsOn(c.value), c.on) << c.value;
        EXPECT_EQ(RemoteGameConfig::IsNotOff(c.value), c.notOff) << c.value;
    }
}

TEST(RemoteGameConfigTest, TargetFrameRateFallsBackToSixtyAtZeroOrBelow) {
    RemoteGameConfig config;
    // The default of this key is 0, so a config that got no value runs at 60.
    for (const auto& [value, expected] : {std::pair{-1, 60}, std::pair{0, 60}, std::pair{30, 30}, std::pair{120, 120}}) {
        config.graphicsTargetFrameRate = value;
        EXPECT_EQ(config.TargetFrameRate(), expected) << value;
    }
}

}  // namespace
