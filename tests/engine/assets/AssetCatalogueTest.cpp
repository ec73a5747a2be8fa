// The catalogue of addresses: a closed manifest, shared asynchronous loads released by handle,
// media, data assets referring to other addresses.
#include "AssetFixture.h"

#include "engine/assets/AudioClipData.h"
#include "engine/assets/FontData.h"
#include "engine/render/Sprite.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "engine/io/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace engine;
using assettest::AssetTest;
using assettest::Spinner;
using assettest::ToolData;

namespace {

class AssetCatalogueTest : public AssetTest {
protected:
    // Writes the manifest before pointing the catalogue at the folder. The files it lists may
    // follow later, as long as they are there when their address is loaded.
    void UseFolder(const std::string& manifest) {
        Write(folder.Path(), "manifest.json", manifest);
        AssetCatalogue::SetContentRoot(folder.Path());
    }
    // A member, so the folder outlasts the handles that a test body declares.
    engine::test::TempFolder folder;
};

TEST_F(AssetCatalogueTest, OnlyListedAddressesWithSafePathsExist) {
    LogCapture log;
    // Each entry but the first breaks one rule, and a bad entry is dropped alone without spoiling
    // the manifest. Paths are judged as written: "data/../data/Good.json" would resolve inside the
    // folder and is still refused for its "..". The raw string passes both backslashes to the JSON
    // parser, which reads them as one. "Shape" is a number where an object is expected.
    UseFolder(R"({"assets": {
        "Good": {"type": "data", "path": "data/Good.json"},
        "Up": {"type": "data", "path": "../outside.json"},
        "Inside": {"type": "data", "path": "data/../data/Good.json"},
        "Absolute": {"type": "data", "path": "/etc/passwd"},
        "Back": {"type": "data", "path": "data\\Good.json"},
        "Drive": {"type": "data", "path": "C:/x.json"},
        "Double": {"type": "data", "path": "data//Good.json"},
        "Dot": {"type": "data", "path": "./data/Good.json"},
        "Empty": {"type": "data", "path": ""},
        "NoType": {"path": "data/Good.json"},
        "Odd": {"type": "movie", "path": "data/Good.json"},
        "Shape": 3}})");
    EXPECT_TRUE(AssetCatalogue::Exists("Good"));
    // Being absent is not enough: every refused address must also be named in an error, so that a
    // content author can find the entry.
    for (const char* refused : {"Up", "Inside", "Absolute", "Back", "Drive", "Double", "Dot", "Empty", "NoType", "Odd", "Shape"}) {
        EXPECT_FALSE(AssetCatalogue::Exists(refused)) << refused;
        EXPECT_TRUE(log.Contains(std::string("the address '") + refused + "' is left out", LogType::Error)) << refused;
    }
    // A path is never an address.
    EXPECT_FALSE(AssetCatalogue::Exists("data/Good.json"));
    EXPECT_FALSE(AssetCatalogue::Exists("../outside.json"));
    // Even a path that a valid entry uses is unknown as an address. The handle comes back invalid
    // but already done and failed, so code that waits on it does not wait for ever.
    AssetHandle<Object> none = AssetCatalogue::LoadAssetAsync("data/Good.json");
    EXPECT_FALSE(none.IsValid());
    EXPECT_TRUE(none.IsDone());
    EXPECT_EQ(none.Status(), AsyncStatus::Failed);
    EXPECT_TRUE(log.Contains("Unknown asset address 'data/Good.json'", LogType::Error));
    bool called = false;
    // The callback runs during this call, with null. The flag turns true only if both hold.
    none.OnCompleted([&](Object* result) { called = result == nullptr; });
    EXPECT_TRUE(called);
}

TEST_F(AssetCatalogueTest, SubfolderPartsAddTheirEntriesRelativeToTheirFolder) {
    LogCapture log;
    // "data/Rock.json" is taken from the part's own folder, so it means world/data/Rock.json.
    // "Good" repeats an address of the root manifest to provoke the clash.
    Write(folder.Path(), "world/manifest.json", R"({"assets": {
        "Rock": {"type": "data", "path": "data/Rock.json"},
        "Good": {"type": "data", "path": "Other.json"}}})");
    Write(folder.Path(), "world/data/Rock.json", R"({"kind": "data", "type": "ToolData"})");
    // The part's manifest is already on disk when the content root is set, so it is there to be
    // found along with the root one.
    UseFolder(R"({"assets": {"Good": {"type": "data", "path": "data/Good.json"}}})");
    auto rock = AssetCatalogue::LoadAssetNow<ToolData>("Rock");
    EXPECT_EQ(rock.Status(), AsyncStatus::Succeeded);
    EXPECT_NE(rock.Result(), nullptr);
    // The root manifest's entry stands over a part's entry of the same address.
    EXPECT_TRUE(log.Contains("the address 'Good' is listed already", LogType::Error));
}

TEST_F(AssetCatalogueTest, AListedFileThatLeadsOutOfTheFolderIsRefused) {
    engine::test::TempFolder outside;
    // The target exists and is a well-formed data document, so the load can fail only because of
    // where the file lies.
    Write(outside.Path(), "Secret.json", R"({"kind": "data", "type": "ToolData"})");
    UseFolder(R"({"assets": {"Link": {"type": "data", "path": "Link.json"}}})");
    // "Link.json" passes the manifest's rules on spelling. Where it leads shows only when the link
    // is resolved, which is why the refusal comes at the load and not when the manifest is read.
    std::filesystem::create_symlink(outside / "Secret.json", folder / "Link.json");
    LogCapture log;
    auto handle = AssetCatalogue::LoadAssetNow<ToolData>("Link");
    EXPECT_EQ(handle.Status(), AsyncStatus::Failed);
    EXPECT_EQ(handle.Result(), nullptr);
    EXPECT_TRUE(log.Contains("lies outside the content folder", LogType::Error));
}

TEST_F(AssetCatalogueTest, InitialisationCompletesInALaterFrame) {
    AsyncOperation init = AssetCatalogue::InitializeAsync();
    // The call only starts the work; nothing is ready until a frame has run, even though the
    // catalogue was asked first thing.
    EXPECT_FALSE(AssetCatalogue::Initialized());
    EXPECT_FALSE(init.IsDone());
    int calls = 0;
    init.OnCompleted([&] { ++calls; });
    Step();
    EXPECT_TRUE(AssetCatalogue::Initialized());
    EXPECT_EQ(init.Status(), AsyncStatus::Succeeded);
    EXPECT_EQ(calls, 1);
    // A later call finds the work done, so callers may ask again at no cost and need not know who
    // asked first.
    EXPECT_TRUE(AssetCatalogue::InitializeAsync().IsDone());  // the same operation
    EXPECT_TRUE(AssetCatalogue::Exists("TestScene"));
}

TEST_F(AssetCatalogueTest, LoadsOfOneAddressShareOneAssetUntilTheLastRelease) {
    auto first = AssetCatalogue::LoadAssetAsync<ToolData>("TestToolData");
    // The second request joins the load under way. The count is 1 because it counts addresses and
    // not handles, and a load still pending is already included.
    auto second = AssetCatalogue::LoadAssetAsync<ToolData>("TestToolData");
    EXPECT_FALSE(first.IsDone());
    EXPECT_EQ(first.Result(), nullptr);
    // Callbacks from both handles go to one list, which shows that they run in the order they were
    // added, within the frame that ends the load.
    std::vector<std::string> order;
    first.OnCompleted([&](ToolData* t) { order.push_back("first " + t->name); });
    second.OnCompleted([&](ToolData* t) { order.push_back("second " + t->name); });
    EXPECT_EQ(AssetCatalogue::LoadedCount(), 1u);
    Step();
    ASSERT_TRUE(first.IsDone() && second.IsDone());
    EXPECT_EQ(order, (std::vector<std::string>{"first Axe", "second Axe"}));
    ASSERT_NE(first.Result(), nullptr);
    EXPECT_EQ(first.Result(), second.Result());
    EXPECT_EQ(first.Result()->level, 2);
    EXPECT_EQ(AssetCatalogue::AddressOf(first.Result()), "TestToolData");

    // A later load of a loaded address is done at once and calls back at once.
    auto third = AssetCatalogue::LoadAssetAsync<ToolData>("TestToolData");
    EXPECT_TRUE(third.IsDone());
    ToolData* atOnce = nullptr;
    third.OnCompleted([&](ToolData* t) { atOnce = t; });
    EXPECT_EQ(atOnce, first.Result());

    // The Ref watches the asset without keeping it alive, so it tells when the asset is really
    // destroyed.
    Ref<ToolData> asset(first.Result());
    // Three loads were made, so three releases are due. After two of them the asset lives on
    // through the second handle, while the released handle at once turns invalid and gives null.
    EXPECT_TRUE(AssetCatalogue::Release(first));
    EXPECT_TRUE(AssetCatalogue::Release(third));
    EXPECT_TRUE(asset);
    EXPECT_FALSE(first.IsValid());
    EXPECT_EQ(first.Result(), nullptr);
    EXPECT_TRUE(AssetCatalogue::Release(second));
    EXPECT_FALSE(asset);
    EXPECT_EQ(AssetCatalogue::LoadedCount(), 0u);

    LogCapture log;
    // A handle releases its share once. Repeating it returns false with a warning and leaves the
    // counts alone.
    EXPECT_FALSE(AssetCatalogue::Release(second));
    EXPECT_TRUE(log.Contains("cannot be released", LogType::Warning));

    // A template destroyed from outside (every scene unloaded) is loaded afresh.
    auto prefab = AssetCatalogue::LoadAssetNow<GameObject>("TestPrefab");
    ASSERT_NE(prefab.Result(), nullptr);
    SceneManager::UnloadAll();
    // The handle was not released, yet its result is null, so a holder of a long-lived handle
    // should check the result each time it uses it.
    EXPECT_EQ(prefab.Result(), nullptr);
    auto again = AssetCatalogue::LoadAssetNow<GameObject>("TestPrefab");
    ASSERT_NE(again.Result(), nullptr);
    EXPECT_EQ(again.Result()->name, "Crate");
    // One release brings the count to 0: the stale handle above has no share in the freshly loaded
    // template.
    AssetCatalogue::Release(again);
    EXPECT_EQ(AssetCatalogue::LoadedCount(), 0u);

    // Released before it finished: it ends as failed, calling back with none.
    auto early = AssetCatalogue::LoadAssetAsync<ToolData>("TestToolData");
    bool calledWithNone = false;
    early.OnCompleted([&](ToolData* t) { calledWithNone = t == nullptr; });
    // The callback fires inside the release, so nobody is left waiting. The frame stepped
    // afterwards shows that the abandoned load does not finish later and bring the asset back.
    AssetCatalogue::Release(early);
    EXPECT_TRUE(calledWithNone);
    Step();
    EXPECT_EQ(AssetCatalogue::LoadedCount(), 0u);
}

// Records what a coroutine sees at each stage of awaiting a load, for the test to read from
// outside.
class Loader : public Behaviour {
public:
    std::vector<std::string> seen;
    // A static coroutine with the component as parameter: the pointer is copied into the
    // coroutine's frame, but the component must outlive the routine, which writes to it after each
    // await.
    static Routine Sequence(Loader* self) {
        auto handle = AssetCatalogue::LoadAssetAsync<GameObject>("TestPrefab");
        self->seen.push_back(handle.IsDone() ? "done at once" : "loading");
        co_await handle;
        self->seen.push_back(handle.Result() ? handle.Result()->name : "none");
        // The frame number is taken just before awaiting a finished handle. If it is unchanged
        // afterwards, the await did not cost a frame.
        const int frame = Time::FrameCount();
        co_await handle;  // done: goes on at once
        self->seen.push_back(Time::FrameCount() == frame ? "at once" : "a frame later");
        AssetCatalogue::Release(handle);
    }

protected:
    void Start() override { StartCoroutine(Sequence(this)); }
};

TEST_F(AssetCatalogueTest, RoutinesAwaitLoads) {
    Loader* loader = GameObject::Create("Loader")->AddComponent<Loader>();
    // The third entry and the release follow each other with no await between them, so once three
    // entries are seen the asset has been released too, and the count below can be 0.
    ASSERT_TRUE(RunUntil([&] { return loader->seen.size() == 3; }));
    EXPECT_EQ(loader->seen[0], "loading");
    EXPECT_EQ(loader->seen[1], "Crate");
    EXPECT_EQ(loader->seen[2], "at once");
    EXPECT_EQ(AssetCatalogue::LoadedCount(), 0u);
}

TEST_F(AssetCatalogueTest, MediaLoadsAsPixelsAndBytes) {
    auto sprite = AssetCatalogue::LoadAssetNow<Sprite>("TestIcon");
    ASSERT_NE(sprite.Result(), nullptr);
    const Texture2D* texture = sprite.Result()->texture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Width(), 2);
    EXPECT_EQ(texture->Height(), 2);
    // The pixels at (1, 0) and (1, 1) differ, so an image read with its rows upside down would
    // fail here.
    EXPECT_EQ(texture->PixelAt(0, 0), 0xFF0000FFu);
    EXPECT_EQ(texture->PixelAt(1, 0), 0x00FF00FFu);
    EXPECT_EQ(texture->PixelAt(1, 1), 0xFFFFFF80u);
    EXPECT_EQ(sprite.Result()->Pivot().y, 0.0f);
    EXPECT_EQ(sprite.Result()->PixelsPerUnit(), 2.0f);

    auto sound = AssetCatalogue::LoadAssetNow<AudioClipData>("TestSound");
    ASSERT_NE(sound.Result(), nullptr);
    EXPECT_EQ(sound.Result()->Bytes().size(), 60u);

    // Wrongly typed handles see nothing; a scene is no asset.
    EXPECT_EQ(sound.As<Sprite>().Result(), nullptr);
    LogCapture log;
    // The address is listed, but as a scene, so an asset load refuses it with an error of its own
    // and an invalid handle.
    EXPECT_FALSE(AssetCatalogue::LoadAssetNow("TestScene").IsValid());
    EXPECT_TRUE(log.Contains("is a scene", LogType::Error));
}

TEST_F(AssetCatalogueTest, BrokenMediaFailsWithTheReason) {
    // All four addresses are accepted, since the manifest is not checked against the files'
    // contents; the faults come to light at the load. "Missing" is never written.
    UseFolder(R"({"assets": {
        "BadImage": {"type": "texture", "path": "bad.png"},
        "BadSound": {"type": "audio", "path": "bad.wav"},
        "Missing": {"type": "texture", "path": "missing.png"},
        "Font": {"type": "font", "path": "main.ttf"}}})");
    Write(folder.Path(), "bad.png", "not a png");
    // The file starts with RIFF as a wave file does, but its form type is "AVI " where WAVE
    // belongs, so looking at the first four bytes alone would let it through.
    Write(folder.Path(), "bad.wav", "RIFF....AVI ");
    Write(folder.Path(), "main.ttf", "font bytes");
    LogCapture log;
    for (const char* address : {"BadImage", "BadSound", "Missing"}) {
        auto handle = AssetCatalogue::LoadAssetNow(address);
        EXPECT_EQ(handle.Status(), AsyncStatus::Failed) << address;
        // Unlike an unknown address, a failed load keeps its reason in the handle as well as in
        // the log.
        EXPECT_FALSE(handle.Error().empty());
        EXPECT_TRUE(log.Contains(std::string("The asset at the address '") + address + "' failed to load", LogType::Error));
    }
    auto font = AssetCatalogue::LoadAssetNow<FontData>("Font");
    ASSERT_NE(font.Result(), nullptr);
    // The bytes are no real font and still load unchanged: font data is handed on as read, without
    // being parsed.
    EXPECT_EQ(std::string(font.Result()->Bytes().begin(), font.Result()->Bytes().end()), "font bytes");
}

TEST_F(AssetCatalogueTest, DocumentsHoldTheAddressesTheyNameAndCirclesAreCut) {
    // Two cases share the folder: Holder names Tool, a plain chain, while A and B name each other.
    UseFolder(R"({"assets": {
        "Holder": {"type": "prefab", "path": "Holder.json"},
        "Tool": {"type": "data", "path": "Tool.json"},
        "A": {"type": "prefab", "path": "A.json"},
        "B": {"type": "prefab", "path": "B.json"}}})");
    Write(folder.Path(), "Tool.json", R"({"kind": "data", "type": "ToolData", "fields": {"level": 4}})");
    Write(folder.Path(), "Holder.json",
          R"({"kind": "prefab", "objects": [{"name": "H", "components": [{"type": "Spinner", "fields": {"tool": {"address": "Tool"}}}]}]})");
    Write(folder.Path(), "A.json",
          R"({"kind": "prefab", "objects": [{"name": "A", "components": [{"type": "Spinner", "fields": {"prefab": {"address": "B"}}}]}]})");
    Write(folder.Path(), "B.json",
          R"({"kind": "prefab", "objects": [{"name": "B", "components": [{"type": "Spinner", "fields": {"prefab": {"address": "A"}}}]}]})");

    // Asking for a component type on a prefab address gives the component found on the template,
    // here with its tool reference already filled.
    auto holder = AssetCatalogue::LoadAssetNow<Spinner>("Holder");
    ASSERT_NE(holder.Result(), nullptr);
    ASSERT_TRUE(holder.Result()->tool);
    EXPECT_EQ(holder.Result()->tool->level, 4);
    // Holder and the Tool it names. No handle to Tool was taken here, so the Holder prefab is its
    // one holder, and releasing that frees both.
    EXPECT_EQ(AssetCatalogue::LoadedCount(), 2u);
    Ref<ToolData> tool = holder.Result()->tool;
    AssetCatalogue::Release(holder);
    EXPECT_FALSE(tool);
    EXPECT_EQ(AssetCatalogue::LoadedCount(), 0u);

    LogCapture log;
    auto a = AssetCatalogue::LoadAssetNow<Spinner>("A");
    ASSERT_NE(a.Result(), nullptr);
    ASSERT_TRUE(a.Result()->prefab);
    EXPECT_EQ(a.Result()->prefab->name, "B");
    // Loading A brings in B, and B's reference back to A is left null with an error. Both
    // templates stay usable; only the link that closes the circle is missing.
    EXPECT_FALSE(a.Result()->prefab->GetComponent<Spinner>()->prefab);
    EXPECT_TRUE(log.Contains("refers back to itself", LogType::Error));
    AssetCatalogue::Release(a);
    // With that link cut, B holds nothing of A, so releasing A frees both and neither keeps the
    // other alive.
    EXPECT_EQ(AssetCatalogue::LoadedCount(), 0u);
    // Templates live in the kept scene and leave no stray scene behind.
    EXPECT_EQ(SceneManager::SceneCount(), 0);
}

// Shutting down frees every asset still held; an asset that refers to an address sorting before
// its own releases nothing twice.
TEST_F(AssetCatalogueTest, ShutdownFreesHeldAssetsWithoutStrayReleases) {
    // "Alpha" sorts before "Zed", which holds it. Freed in address order, Alpha is gone by the
    // time Zed would give up its share, and a plain release then would be one too many.
    UseFolder(R"({"assets": {
        "Zed": {"type": "prefab", "path": "Zed.json"},
        "Alpha": {"type": "data", "path": "Alpha.json"}}})");
    Write(folder.Path(), "Alpha.json", R"({"kind": "data", "type": "ToolData", "fields": {"level": 2}})");
    Write(folder.Path(), "Zed.json",
          R"({"kind": "prefab", "objects": [{"name": "Z", "components": [{"type": "Spinner", "fields": {"tool": {"address": "Alpha"}}}]}]})");

    auto zed = AssetCatalogue::LoadAssetNow<Spinner>("Zed");
    ASSERT_NE(zed.Result(), nullptr);
    Ref<ToolData> tool = zed.Result()->tool;
    ASSERT_TRUE(tool);

    // Capturing begins after the loads, so only messages from the shutdown count.
    LogCapture log;
    AssetCatalogue::Shutdown();
    EXPECT_FALSE(tool);
    EXPECT_EQ(AssetCatalogue::LoadedCount(), 0u);
    EXPECT_FALSE(log.Contains("cannot be released", LogType::Warning));
    // Shutting down also ends handles that were never released, so a leftover one reads as
    // invalid.
    EXPECT_FALSE(zed.IsValid());
}

}  // namespace
