// Several content folders (the hand-written one and the build's generated one), text sprite
// sheets by address, and sounds in OGG Vorbis that are damaged.
#include "AssetFixture.h"

#include "engine/assets/AudioClipCache.h"
#include "engine/assets/AudioClipData.h"
#include "engine/core/Debug.h"
#include "engine/io/TempFolder.h"
#include "engine/ui/RichText.h"
#include "engine/ui/SpriteSheet.h"
#include "engine/ui/SpriteSheetRegistry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace engine;
using assettest::AssetTest;
using assettest::ToolData;

namespace {

// Works with two temporary folders in place of the repository's content, so each test writes
// exactly the manifests and files it needs before calling `UseRoots`.
class ContentRootsTest : public AssetTest {
protected:
    void SetUp() override {
        AssetTest::SetUp();
        // The registry is static and outlives a test, so a sheet left from an earlier one could
        // satisfy a `Find` that is expected to return null.
        SpriteSheetRegistry::Clear();
    }
    // The order is a rule: the hand-written folder comes first, so its entry wins when both
    // folders list an address, and `ContentRoot()` reports it.
    void UseRoots() { AssetCatalogue::SetContentRoots({written.Path(), generated.Path()}); }
    static std::string Bytes(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    engine::test::TempFolder written;
    engine::test::TempFolder generated;
};

// `Axe` is listed in both folders with a different name in each file, so the loaded name shows
// which listing was taken. `Rock` and `Tree` exist only in the generated folder and must stay
// reachable despite the clash.
TEST_F(ContentRootsTest, EachFolderListsItsOwnFilesAndTheFirstListingOfAnAddressStands) {
    Write(written.Path(), "manifest.json", R"({"assets": {"Axe": {"type": "data", "path": "Axe.json"}}})");
    Write(written.Path(), "Axe.json", R"({"kind": "data", "type": "ToolData", "name": "Written"})");
    Write(generated.Path(), "manifest.json", R"({"assets": {
        "Axe": {"type": "data", "path": "Axe.json"},
        "Rock": {"type": "data", "path": "rocks/Rock.json"}}})");
    Write(generated.Path(), "Axe.json", R"({"kind": "data", "type": "ToolData", "name": "Generated"})");
    Write(generated.Path(), "rocks/Rock.json", R"({"kind": "data", "type": "ToolData", "name": "Rock"})");
    // A part of a subfolder of the generated folder: its paths are relative to that subfolder.
    Write(generated.Path(), "kit/manifest.json", R"({"assets": {"Tree": {"type": "data", "path": "Tree.json"}}})");
    // The manifest in `kit` says just `Tree.json`, and the file lies at `kit/Tree.json`. Resolving
    // the path against the generated root would miss it.
    Write(generated.Path(), "kit/Tree.json", R"({"kind": "data", "type": "ToolData", "name": "Tree"})");
    // Capturing starts before the roots are set, so the message about the repeated address is
    // caught even if the manifests are read at once.
    LogCapture log;
    UseRoots();
    auto axe = AssetCatalogue::LoadAssetNow<ToolData>("Axe");
    ASSERT_NE(axe.Result(), nullptr);
    EXPECT_EQ(axe.Result()->name, "Written");
    EXPECT_TRUE(log.Contains("the address 'Axe' is listed already", LogType::Error));
    // In both files the asset's name equals its address, so one comparison shows that each address
    // led to its own file.
    for (const char* address : {"Rock", "Tree"}) {
        auto handle = AssetCatalogue::LoadAssetNow<ToolData>(address);
        ASSERT_NE(handle.Result(), nullptr) << address;
        EXPECT_EQ(handle.Result()->name, address);
    }
    // With several roots the single-root getter answers with the first of them.
    EXPECT_EQ(AssetCatalogue::ContentRoot(), written.Path());
    EXPECT_EQ(AssetCatalogue::ContentRoots().size(), 2u);
}

// Each address belongs to the folder whose manifest lists it. A path missing there is not searched
// for in the other roots, and a link may not lead out.
TEST_F(ContentRootsTest, AFileIsReadOnlyFromInsideItsOwnFolder) {
    // The generated folder lists a path that exists only in the hand-written folder, and one
    // that leads out of its folder through a link.
    Write(written.Path(), "manifest.json", R"({"assets": {}})");
    // This file exists and is well formed, so a failure to load it through the generated manifest
    // comes from the folder rule and not from its content.
    Write(written.Path(), "Secret.json", R"({"kind": "data", "type": "ToolData"})");
    Write(generated.Path(), "manifest.json", R"({"assets": {
        "Elsewhere": {"type": "data", "path": "Secret.json"},
        "Link": {"type": "data", "path": "Link.json"}}})");
    // The path `Link.json` looks harmless as text, as it has no `..` and lies directly in the
    // folder. Only following the link shows that the target is in the other root, so a check on
    // the text alone would pass it.
    std::filesystem::create_symlink(written / "Secret.json", generated / "Link.json");
    UseRoots();
    LogCapture log;
    EXPECT_EQ(AssetCatalogue::LoadAssetNow<ToolData>("Elsewhere").Status(), AsyncStatus::Failed);
    EXPECT_TRUE(log.Contains("'Secret.json' cannot be read", LogType::Error));
    EXPECT_EQ(AssetCatalogue::LoadAssetNow<ToolData>("Link").Status(), AsyncStatus::Failed);
    // The message differs from the one above: `Secret.json` is absent from the generated folder,
    // while the link is there and is refused for where it leads.
    EXPECT_TRUE(log.Contains("lies outside the content folder", LogType::Error));
}

// The generated folder stays empty here, as it would before a build has filled it. That costs an
// error in the log but must not take the hand-written addresses with it.
TEST_F(ContentRootsTest, AMissingGeneratedManifestIsLoggedAndTheWrittenContentStands) {
    Write(written.Path(), "manifest.json", R"({"assets": {"Axe": {"type": "data", "path": "Axe.json"}}})");
    Write(written.Path(), "Axe.json", R"({"kind": "data", "type": "ToolData"})");
    LogCapture log;
    UseRoots();
    EXPECT_TRUE(AssetCatalogue::Exists("Axe"));
    EXPECT_TRUE(log.Contains("cannot be read", LogType::Error));
}

// Follows a sheet's name through its life: registered on load, found by a rich text tag, gone
// after release, and never registered when the picture cannot be decoded.
TEST_F(ContentRootsTest, ASpriteSheetIsNamedByItsAddressWhileItIsLoaded) {
    Write(written.Path(), "manifest.json", R"({"assets": {
        "WoodOverlay": {"type": "spritesheet", "path": "WoodOverlay.png"},
        "Broken": {"type": "spritesheet", "path": "Broken.png"}}})");
    // A real picture is needed because the sheet is decoded on loading; plain text in a `.png`
    // file is the failing case below.
    std::filesystem::copy_file(std::filesystem::path(QV_CONTENT_DIR) / "test/TestIcon.png", written / "WoodOverlay.png");
    Write(written.Path(), "Broken.png", "not a picture");
    Write(generated.Path(), "manifest.json", R"({"assets": {}})");
    UseRoots();
    auto sheet = AssetCatalogue::LoadAssetNow<SpriteSheet>("WoodOverlay");
    ASSERT_NE(sheet.Result(), nullptr);
    // The registry must hand out the very object the handle owns, not a second copy of the sheet.
    EXPECT_EQ(SpriteSheetRegistry::Find("WoodOverlay"), sheet.Result());
    ASSERT_NE(SpriteSheetRegistry::FindSprite("WoodOverlay", 0), nullptr);
    const RichText text = RichText::Parse("+3<sprite=\"WoodOverlay\" index=0>", 24, Color{1, 1, 1, 1});
    ASSERT_EQ(text.Sprites().size(), 1u);
    EXPECT_NE(text.Sprites()[0].sprite.Get(), nullptr);
    // This handle is what keeps the sheet loaded, and `text`, though still in scope, does not keep
    // the name registered. Reading the sheet after this line would be wrong.
    AssetCatalogue::Release(sheet);
    EXPECT_EQ(SpriteSheetRegistry::Find("WoodOverlay"), nullptr);
    LogCapture log;
    EXPECT_EQ(AssetCatalogue::LoadAssetNow<SpriteSheet>("Broken").Status(), AsyncStatus::Failed);
    EXPECT_TRUE(log.Contains("'Broken' failed to load", LogType::Error));
    // The failed load must leave no entry, or a tag would find a sheet without a picture.
    EXPECT_EQ(SpriteSheetRegistry::Find("Broken"), nullptr);

    // Async, the picture is decoded on the load worker and the sheet registered in a later frame.
    auto later = AssetCatalogue::LoadAssetAsync<SpriteSheet>("WoodOverlay");
    // No frame has run since the request, so the name must still be free even if the worker has
    // already finished decoding.
    EXPECT_EQ(SpriteSheetRegistry::Find("WoodOverlay"), nullptr);
    auto broken = AssetCatalogue::LoadAssetAsync<SpriteSheet>("Broken");
    // One frame has to complete both requests: the good sheet is registered and the damaged one is
    // marked as failed.
    Step();
    ASSERT_NE(later.Result(), nullptr);
    EXPECT_EQ(SpriteSheetRegistry::Find("WoodOverlay"), later.Result());
    EXPECT_EQ(broken.Status(), AsyncStatus::Failed);
    AssetCatalogue::Release(later);
}

// Here no handle is taken beforehand; looking the name up is what loads the sheet. `Plank` points
// to the same picture as `PlankOverlay` but is listed as a texture, so only the kind in the
// manifest tells them apart.
TEST_F(ContentRootsTest, ASpriteTagLoadsASheetOfTheManifestThatNobodyLoaded) {
    Write(written.Path(), "manifest.json", R"({"assets": {
        "PlankOverlay": {"type": "spritesheet", "path": "PlankOverlay.png"},
        "Broken": {"type": "spritesheet", "path": "Broken.png"},
        "Plank": {"type": "texture", "path": "PlankOverlay.png"}}})");
    std::filesystem::copy_file(std::filesystem::path(QV_CONTENT_DIR) / "test/TestIcon.png", written / "PlankOverlay.png");
    Write(written.Path(), "Broken.png", "not a picture");
    Write(generated.Path(), "manifest.json", R"({"assets": {}})");
    UseRoots();
    // Setting the roots alone loads no sheet, which makes the load seen later the work of the tag.
    EXPECT_EQ(SpriteSheetRegistry::Find("PlankOverlay"), nullptr);
    const RichText text = RichText::Parse("6<sprite=\"PlankOverlay\" index=0><sprite=\"Plank\" index=0><sprite=\"Nothing\" index=0>", 24,
                                          Color{1, 1, 1, 1});
    // Tags that find nothing still take their place in the list, so the indexes 0, 1 and 2 below
    // match the order of the tags in the text.
    ASSERT_EQ(text.Sprites().size(), 3u);
    EXPECT_NE(text.Sprites()[0].sprite.Get(), nullptr) << "loaded by the tag";
    EXPECT_NE(SpriteSheetRegistry::Find("PlankOverlay"), nullptr) << "and kept";
    EXPECT_EQ(text.Sprites()[1].sprite.Get(), nullptr) << "an address of another kind is no sheet";
    EXPECT_EQ(text.Sprites()[2].sprite.Get(), nullptr);
    LogCapture log;
    // Asked twice on purpose: text may be parsed again and again, and a damaged sheet should not
    // be decoded and logged each time.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(SpriteSheetRegistry::FindSprite("Broken", 0), nullptr);
    int failures = 0;
    // The comparison gives a bool that adds 1 for a matching entry and 0 otherwise. Two lookups
    // with one matching message give 1; a second attempt would make it 2.
    for (const LogEntry& e : log.Entries()) failures += e.message.find("'Broken' failed to load") != std::string::npos;
    EXPECT_EQ(failures, 1) << "a sheet that fails is tried once";
}

// Two bad sounds fail at different stages: one has the right opening bytes and fails when decoded,
// the other is turned away while loading.
TEST_F(ContentRootsTest, ADamagedOggIsLoggedWithItsAddressAndGivesNoClip) {
    // Cases: not a Vorbis stream after its "OggS", and a stream cut after its first page.
    const std::string fakeOgg = "OggS" + std::string(200, '\x5a');
    Write(written.Path(), "manifest.json", R"({"assets": {
        "Noise": {"type": "audio", "path": "Noise.ogg"},
        "Words": {"type": "audio", "path": "Words.ogg"}}})");
    Write(written.Path(), "Noise.ogg", fakeOgg);
    Write(written.Path(), "Words.ogg", "just words, neither WAV nor OGG");
    Write(generated.Path(), "manifest.json", R"({"assets": {}})");
    UseRoots();
    LogCapture log;
    auto noise = AssetCatalogue::LoadAssetNow<AudioClipData>("Noise");
    ASSERT_NE(noise.Result(), nullptr);  // the bytes load; decoding is where it fails
    // The answer comes from the opening mark and does not promise that the stream can be decoded.
    EXPECT_TRUE(noise.Result()->IsOggVorbis());
    // The address is passed along so that the error can name the clip; the data object holds only
    // what was in the file.
    EXPECT_EQ(AudioClipCache::ClipOf(*noise.Result(), "Noise"), nullptr);
    EXPECT_TRUE(log.Contains("Audio clip Noise couldn't be read", LogType::Error));
    // Without a known opening mark no clip data is made at all, so the handle itself fails, unlike
    // the one for `Noise`.
    EXPECT_EQ(AssetCatalogue::LoadAssetNow<AudioClipData>("Words").Status(), AsyncStatus::Failed);
    EXPECT_TRUE(log.Contains("neither a RIFF WAVE file nor an Ogg stream", LogType::Error));
}

}  // namespace
