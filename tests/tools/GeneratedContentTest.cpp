// Every asset the content tools made during the build, reached by its address through the
// catalogue with the hand-written and the generated content folders, as the game reaches them.
#include "GameTypes.h"
#include "GlbCheck.h"

#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/AudioClipCache.h"
#include "engine/assets/AudioClipData.h"
#include "engine/assets/EngineTypes.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationClipSet.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/SpriteSheet.h"
#include "engine/ui/SpriteSheetRegistry.h"

#include "world/level/GroundTile.h"
#include "world/level/Level.h"
#include "world/level/Planet.h"
#include "world/level/WorldTypes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

// Each test starts after a shutdown of the application and the catalogue, with the game's types
// registered and both content roots set. The test bodies load by address, so all of that has to
// come first. The parsed manifest stays in the fixture for a test to walk.
class GeneratedContent : public ::testing::Test {
protected:
    void SetUp() override {
        Application::Shutdown();
        AssetCatalogue::Shutdown();
        RegisterGameTypes();
        AssetCatalogue::SetContentRoots({QV_CONTENT_DIR, QV_GENERATED_CONTENT_DIR});
        std::ifstream in(std::filesystem::path(QV_GENERATED_CONTENT_DIR) / "manifest.json");
        // Parsing is told not to throw. A missing or malformed manifest gives a discarded value,
        // which the assertion below turns into a fatal failure, and the test body is then skipped.
        manifest = nlohmann::json::parse(in, nullptr, false);
        ASSERT_FALSE(manifest.is_discarded());
    }
    void TearDown() override {
        Application::Shutdown();
        AssetCatalogue::Shutdown();
    }
    nlohmann::json manifest;
};

// Adds one non-fatal failure per error or warning, so a test reports them all and carries on. The
// capture must have been opened before the load it is meant to judge.
void ExpectNoErrorOrWarning(const LogCapture& log) {
    for (const LogEntry& entry : log.Entries())
        if (entry.type == LogType::Error || entry.type == LogType::Warning) ADD_FAILURE() << entry.message;
}

// Counts the node itself and its whole subtree. A MeshFilter with no mesh set adds nothing, so a
// model made of bare nodes comes out as 0.
int CountMeshes(Transform* t) {
    int n = t->gameObject()->GetComponent<MeshFilter>() && t->gameObject()->GetComponent<MeshFilter>()->SharedMesh() ? 1 : 0;
    for (int i = 0; i < t->ChildCount(); ++i) n += CountMeshes(t->GetChild(i));
    return n;
}

// Largest distance from zero whatever the sign: samples -0.8 and 0.5 give 0.8. An empty span gives
// 0 and so fails the audible check.
float Peak(std::span<const float> s) {
    float m = 0;
    for (float v : s) m = std::max(m, std::abs(v));
    return m;
}

// Picks the checks by each manifest entry's type; a type without a branch must still load without
// errors or warnings. A failed assertion ends the whole walk, while a failed expectation lets it
// go on to the next asset.
TEST_F(GeneratedContent, EveryGeneratedAssetLoadsByItsAddress) {
    int models = 0, sounds = 0, music = 0, sheets = 0;
    for (auto it = manifest["assets"].begin(); it != manifest["assets"].end(); ++it) {
        const std::string& address = it.key();
        const std::string type = it.value()["type"];
        SCOPED_TRACE(address);
        // A fresh capture per asset, opened before the load, ties each message to the address in
        // the trace.
        LogCapture log;
        auto handle = AssetCatalogue::LoadAssetNow<Object>(address);
        ASSERT_EQ(handle.Status(), AsyncStatus::Succeeded) << handle.Error();
        Object* asset = handle.Result();
        ASSERT_NE(asset, nullptr);
        if (type == "audio") {
            const auto* data = dynamic_cast<AudioClipData*>(asset);
            ASSERT_NE(data, nullptr);
            const auto clip = AudioClipCache::ClipOf(*data, address);
            ASSERT_NE(clip, nullptr);
            EXPECT_GT(clip->Length(), 0.04f);
            EXPECT_GT(Peak(clip->Data()), 0.3f);  // audible
            EXPECT_LE(Peak(clip->Data()), 1.0f);
            // Ogg Vorbis data counts as music and must run longer than 20 seconds; other audio
            // counts as a sound and has just the short minimum above.
            if (data->IsOggVorbis()) {
                ++music;
                EXPECT_GT(clip->Length(), 20.0f);
            } else {
                ++sounds;
            }
        } else if (type == "spritesheet") {
            ++sheets;
            // Pointer equality: the registry must hand back the very object the load returned.
            EXPECT_EQ(SpriteSheetRegistry::Find(address), asset);
        } else if (type == "sprite") {
            EXPECT_GT(dynamic_cast<Sprite*>(asset)->Size().x, 0);
        } else if (type == "prefab") {
            EXPECT_NE(dynamic_cast<GameObject*>(asset), nullptr);
        } else if (type == "model") {
            ++models;
            auto* root = dynamic_cast<GameObject*>(asset);
            ASSERT_NE(root, nullptr);
            EXPECT_GT(CountMeshes(root->transform()), 0);
            if (address.ends_with("SkinModel")) {
                const auto* clips = root->GetComponent<AnimationClipSet>();
                ASSERT_NE(clips, nullptr);
                // A missing clip is fatal because its length is read on the next line.
                for (const char* clip : {"Idle", "Walk", "Run", "Fall", "Swim", "Axe", "Pickaxe", "Sword", "Hit", "Death"}) {
                    ASSERT_NE(clips->Find(clip), nullptr) << clip;
                    EXPECT_GT(clips->Find(clip)->Length(), 0.1f) << clip;
                }
            }
        }
        // Checked after the branches, so anything logged while the asset was being examined counts
        // as well as what the load logged.
        ExpectNoErrorOrWarning(log);
        AssetCatalogue::Release(handle);
    }
    // Floors on the totals catch a manifest that has lost entries: with no assets at all, the loop
    // would run zero times and find nothing wrong.
    EXPECT_GT(models, 100);
    EXPECT_GE(sounds, 20);
    EXPECT_GE(music, 3);
    EXPECT_GT(sheets, 100);
}

TEST_F(GeneratedContent, TheFirstPlanetsTemplateLoadsByItsLevelAddressWithTheWorldsTypes) {
    LogCapture log;
    // The level template's address is the planet key followed by "Level".
    auto handle = AssetCatalogue::LoadAssetNow<Level>(std::string("Planet1") + "Level");
    ASSERT_EQ(handle.Status(), AsyncStatus::Succeeded) << handle.Error();
    Level* level = handle.Result();
    ASSERT_NE(level, nullptr);
    ExpectNoErrorOrWarning(log);
    EXPECT_EQ(level->gameObject()->name, "Planet1Level");
    ASSERT_NE(level->Planet(), nullptr);
    EXPECT_EQ(level->Planet()->Radius(), 25.0f);
    EXPECT_NE(level->CameraPivot(), nullptr);
    ASSERT_EQ(level->GroundTiles().size(), 642u);
    int sea = 0, withNodes = 0;
    for (const auto& tile : level->GroundTiles()) {
        ASSERT_NE(tile.Get(), nullptr);
        // Five, not six, is the floor: a closed sphere cannot be tiled with hexagons alone, so
        // some tiles are pentagons.
        EXPECT_GE(tile->NeighbourGroundTiles().size(), 5u);
        ASSERT_NE(tile->PawnSpawnPoint(), nullptr);
        // The spawn point stands above the tile, along the tile's up, which is the planet's normal.
        const Vector3 up = tile->transform()->Up();
        // Both vectors have unit length, so a dot product of 1 means they are parallel. Using the
        // position as the normal relies on the planet's centre lying at the origin.
        EXPECT_NEAR(Vector3::Dot(up, tile->transform()->Position().Normalized()), 1.0f, 1e-3f);
        // Projecting the offset onto up measures height alone, one unit here; a sideways shift
        // would not show.
        EXPECT_NEAR(Vector3::Dot(tile->PawnSpawnPoint()->Position() - tile->transform()->Position(), up), 1.0f, 1e-3f);
        sea += tile->BiomeType() == BiomeType::Ocean ? 1 : 0;
        withNodes += tile->PathNodeIndexes().empty() ? 0 : 1;
    }
    EXPECT_GT(sea, 100);
    EXPECT_GT(withNodes, 250);
    Pathfinding& paths = level->Pathfinding();
    ASSERT_GT(paths.PathNodes().size(), 3000u);
    for (const PathNode& node : paths.PathNodes()) ASSERT_NE(node.groundTile.Get(), nullptr);

    // Most of the land is one walkable graph, and a search finds its way across it: from the
    // node nearest the spawn to the farthest node of the same part.
    paths.Initialize(level, true);
    const auto& nodes = paths.PathNodes();
    // The spawn tile is the land tile nearest the planet's up.
    PathNode* first = paths.GetClosestNode(Vector3{0, 30, 0});
    ASSERT_NE(first, nullptr);
    // The fill below uses a node's index as its place in the node list, so the two must agree.
    const int start = first->index;
    std::vector<int> seen(nodes.size(), 0);
    std::vector<int> stack{start};
    seen[static_cast<std::size_t>(start)] = 1;
    int reached = 0, farthest = start;
    while (!stack.empty()) {
        const int at = stack.back();
        stack.pop_back();
        ++reached;
        // Straight-line distance from the start, not path length; comparing squares orders the
        // nodes the same way without square roots. On a tie the node found earlier stays.
        if ((nodes[static_cast<std::size_t>(at)].position - nodes[static_cast<std::size_t>(start)].position).SqrMagnitude() >
            (nodes[static_cast<std::size_t>(farthest)].position - nodes[static_cast<std::size_t>(start)].position).SqrMagnitude())
            farthest = at;
        // The post-increment lets a node through on its first sighting and marks it at once, so it
        // is pushed at most once and reached counts distinct nodes.
        for (int n : nodes[static_cast<std::size_t>(at)].neighbourNodeIndexes)
            if (!seen[static_cast<std::size_t>(n)]++) stack.push_back(n);
    }
    EXPECT_GT(reached, static_cast<int>(nodes.size()) / 2);
    // The fill has already shown that links lead from start to farthest, so a missing route would
    // point to the search and not to a gap in the graph.
    const auto route = paths.FindPath(nodes[static_cast<std::size_t>(start)].position, nodes[static_cast<std::size_t>(farthest)].position);
    ASSERT_TRUE(route.has_value());
    EXPECT_GT(route->size(), 10u);
    // The route has to end exactly on the goal node, not merely near it.
    EXPECT_EQ(route->back(), nodes[static_cast<std::size_t>(farthest)].position);
}

}  // namespace
