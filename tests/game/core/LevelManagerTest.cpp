// Level choice: the debug level, the fixed list and the weighted groups, and the parsing of the
// level documents with the debug profile's overrides.

#include "core/LevelManager.h"
#include "core/debug/DebugManager.h"
#include "core/remote/Remotes.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/assets/AssetCatalogue.h"
#include "foundation/CollectionExt.h"

#include <algorithm>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each key gets the template name key + "Template", so "A" pairs with "ATemplate". The two differ
// on purpose: a test can then tell whether a prefab came from the remote entry or was copied from
// the key.
std::vector<RemoteLevel> Remote(std::initializer_list<const char*> keys) {
    std::vector<RemoteLevel> levels;
    for (const char* key : keys) levels.push_back({key, std::string(key) + "Template"});
    return levels;
}

// Folds success and key into one string so picks can be compared or joined; "-" stands for no
// level, so no test key may be "-". The key is read only after the call returned true, from an
// info made fresh for each call, so no earlier pick can show through.
std::string Chosen(int index, const std::vector<RandomLevel>& groups, const std::vector<RemoteLevel>& remote) {
    LevelInfo info;
    return LevelManager::GetRandomLevel(index, &groups, &remote, info) ? info.key : std::string("-");
}

TEST(LevelChoice, DebugLevelTakesTheFirstPartAsKeyAndTemplate) {
    LevelInfo info;
    ASSERT_TRUE(LevelManager::GetDebugLevel("Forest;7", nullptr, info));
    EXPECT_EQ(info.key, "Forest");
    EXPECT_EQ(info.prefab, "Forest");
    EXPECT_FALSE(LevelManager::GetDebugLevel("", nullptr, info));
}

TEST(LevelChoice, ManualEntriesCoverTheirNumberAndFallThroughWithoutARemoteLevel) {
    // The second value is a level number counted from 1, not a run length: index 0 matches number
    // 1, and index 1 matches number 2. If B's 2 were a length, B would also cover index 2, which
    // has to reach "Gone" and fail.
    const std::vector<ManualLevel> manual = {{"A", 1}, {"B", 2}, {"Gone", 3}};
    const auto remote = Remote({"A", "B"});
    LevelInfo info;
    ASSERT_TRUE(LevelManager::GetManualLevel(0, &manual, &remote, info));
    EXPECT_EQ(info.key, "A");
    EXPECT_EQ(info.prefab, "ATemplate");
    ASSERT_TRUE(LevelManager::GetManualLevel(1, &manual, &remote, info));
    EXPECT_EQ(info.key, "B");
    EXPECT_FALSE(LevelManager::GetManualLevel(2, &manual, &remote, info)) << "its key names no remote level";
    EXPECT_FALSE(LevelManager::GetManualLevel(3, &manual, &remote, info));
}

TEST(LevelChoice, MissingDocumentsAreLoggedAndCountAsEmpty) {
    engine::LogCapture log;
    LevelInfo info;
    const std::vector<ManualLevel> manual = {{"A", 1}};
    EXPECT_FALSE(LevelManager::GetManualLevel(0, nullptr, nullptr, info));
    EXPECT_FALSE(LevelManager::GetRandomLevel(0, nullptr, nullptr, info));
    // The manual entry does match index 0 here, so the null remote list is what makes this call
    // fail.
    EXPECT_FALSE(LevelManager::GetManualLevel(0, &manual, nullptr, info));
    EXPECT_TRUE(log.Contains("Manual Level data is null", engine::LogType::Error));
    EXPECT_TRUE(log.Contains("Random Level data is null", engine::LogType::Error));
    EXPECT_TRUE(log.Contains("Remote Level data is null", engine::LogType::Error));
}

TEST(LevelChoice, WeightedGroupsRepeatInCyclesWithAShuffleSeededByTheIndex) {
    // The weights add up to a cycle of 5 indices: remainders 0 to 2 belong to the first group, 3
    // and 4 to the second. Each weight equals its group's key count, which is why one cycle can
    // use up every key exactly once.
    const std::vector<RandomLevel> groups = {{"A;B;C", 3}, {"D;E", 2}};
    const auto remote = Remote({"A", "B", "C", "D", "E"});

    // Index 7: rem 2 of cycle 1 in the first group, seed 3 + 5 = 8, the shuffled entry 2.
    std::vector<std::string> keys = {"A", "B", "C"};
    // The expected order is rebuilt with the same generator and shuffle instead of being written
    // out, so the test pins the seed and the entry, not a particular permutation. The seed has to
    // be set directly before the shuffle, since the generator's state is shared.
    engine::Random::InitState(8);
    CollectionExt::Shuffle(keys);
    EXPECT_EQ(Chosen(7, groups, remote), keys[2]);
    // Indices 8 and 9: the second group with seed 10, entries 0 and 1.
    std::vector<std::string> second = {"D", "E"};
    // The seed is the running weight up to and including the group, 3 + 2 = 5, plus 5 for the one
    // finished cycle. Both indices share it, so they read different entries of one and the same
    // order and cannot repeat a key.
    engine::Random::InitState(10);
    CollectionExt::Shuffle(second);
    EXPECT_EQ(Chosen(8, groups, remote), second[0]);
    EXPECT_EQ(Chosen(9, groups, remote), second[1]);

    // The same on every run, whatever was drawn before; each cycle plays every key of a group once.
    for (int cycle = 0; cycle < 4; ++cycle) {
        std::vector<std::string> first;
        for (int rem = 0; rem < 3; ++rem) {
            // Leaves the shared generator in a different state before each pick. A choice that
            // drew from it without seeding first could shuffle differently for each remainder and
            // give a key twice.
            engine::Random::InitState(1000 + rem);
            (void)engine::Random::Value();
            first.push_back(Chosen(cycle * 5 + rem, groups, remote));
        }
        // Asks again for an index already answered, with other picks made in between. This has to
        // come before the sort, which loses the order of the picks.
        EXPECT_EQ(Chosen(cycle * 5 + 1, groups, remote), first[1]);
        std::sort(first.begin(), first.end());
        EXPECT_EQ(first, (std::vector<std::string>{"A", "B", "C"})) << "cycle " << cycle;
    }
}

TEST(LevelChoice, AnEmptyKeyOrNoPositiveWeightGivesNoLevel) {
    const auto remote = Remote({"A"});
    // "A;" has an empty second key: one of the two indices of the group lands on it.
    const std::vector<RandomLevel> trailing = {{"A;", 2}};
    // Both indices fall in cycle 0 of the only group and so share one shuffle, giving "A-" or
    // "-A". The checks accept either, because the order depends on the seed.
    const std::string picks = Chosen(0, trailing, remote) + Chosen(1, trailing, remote);
    EXPECT_EQ(picks.find('-') != std::string::npos, true);
    EXPECT_NE(picks.find('A'), std::string::npos);

    engine::LogCapture log;
    // Key A does exist remotely, so only the weights can rule it out. With no positive weight
    // there is no cycle to take the index's remainder by, and the call must report an error
    // instead of dividing.
    const std::vector<RandomLevel> zero = {{"A", 0}, {"A", -2}};
    EXPECT_EQ(Chosen(3, zero, remote), "-");
    EXPECT_TRUE(log.Contains("no random level", engine::LogType::Error));
    const std::vector<RandomLevel> none;
    EXPECT_EQ(Chosen(0, none, remote), "-");
}

class LevelManagerDocuments : public ::testing::Test {
protected:
    // The engine objects, the remote configuration and the asset catalogue outlive a test body, so
    // they are cleared here, which also happens when an assertion ends the test early.
    void TearDown() override {
        engine::Application::Shutdown();
        Remotes::Reset();
        engine::AssetCatalogue::Shutdown();
    }
};

TEST_F(LevelManagerDocuments, OverridesWinAndDataComesFromTheFirstSourceThatChooses) {
    TesmonGameConfig config;
    config.progressionRemoteLevels = R"({"remoteLevels": [{"k": "A", "p": "Alpha"}, {"k": "B", "p": "Beta"}]})";
    config.progressionManualLevels = R"({"manualLevels": [{"k": "A", "n": 1}]})";
    config.progressionRandomLevels = R"({"randomLevels": [{"k": "B", "r": 1}]})";
    config.remoteDisabledGangs = R"({"remoteDisabledGangs": [{"k": "B", "g": "1;2"}]})";
    Remotes::SetConfig(config);
    engine::GameObject* object = engine::GameObject::Create("Managers");
    auto* debug = object->AddComponent<DebugManager>();
    auto* profile = engine::DataAsset::CreateInstance<DebugData>();
    // Set before Initialize, which parses the documents. Both manual lists claim number 1, the
    // remote one with A and this one with B, so the key at index 0 tells which list won.
    profile->manualLevelJSON = R"({"manualLevels": [{"k": "B", "n": 1}]})";
    debug->debugProfile = profile;
    auto* levels = object->AddComponent<LevelManager>();
    levels->Initialize();

    LevelData* first = levels->GetLevelData(0);
    EXPECT_EQ(first->Key(), "B") << "the profile's manual list replaced the remote one";
    EXPECT_EQ(first->Prefab(), "Beta");
    EXPECT_EQ(first->Type(), LevelType::Manual);
    EXPECT_EQ(first->name, "ManualLevel_B (0)");
    EXPECT_EQ(first->DisabledGangs().size(), 2u);
    // Index 5 lies past the single manual entry and falls through to the random groups. With a
    // total weight of 1, every index has remainder 0 and lands in the one group.
    LevelData* later = levels->GetLevelData(5);
    EXPECT_EQ(later->Type(), LevelType::Random);
    EXPECT_EQ(levels->GetLevelGangRemote("A"), "") << "a level without entry disables no gang";

    // Takes effect without another Initialize, unlike the JSON overrides. "Forced" is not among
    // the remote levels, so a debug level needs no entry there.
    profile->levelString = "Forced;x";
    EXPECT_EQ(levels->GetLevelData(3)->Key(), "Forced");
    EXPECT_EQ(levels->GetLevelData(3)->Type(), LevelType::Debug);

    // Has to be emptied first, as the debug level would otherwise win at every index and hide the
    // lists checked below.
    profile->levelString.clear();
    profile->manualLevelJSON = "not json";
    config.progressionRandomLevels = "{}";
    Remotes::SetConfig(config);
    levels->Initialize();
    EXPECT_EQ(levels->GetLevelData(0)->Key(), "B") << "an unreadable override keeps the parsed list";
    EXPECT_EQ(levels->GetLevelData(9)->Type(), LevelType::Random) << "a document without its array keeps the list";
}

}  // namespace
