// The catalogues and their entries as the asset layer loads them from content documents: every
// authored field has its key, references between documents resolve, and the loaded catalogues
// take their remote tuning.
#include "core/assets/AssetData.h"
#include "core/assets/GameDataTypes.h"
#include "core/assets/LevelAssetsData.h"
#include "core/remote/RemoteDocumentOverrides.h"
#include "core/remote/TesmonGameConfig.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/io/File.h"
#include "world/pawns/NPCData.h"

#include "game/core/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::AssetCatalogue;
using engine::LogCapture;

// Maps each address to the document that holds it. The same addresses are used by the load calls
// in the test and by the "address" references inside the documents, so renaming one means changing
// all three places.
constexpr const char* MANIFEST = R"({"assets": {
    "AssetData": {"type": "data", "path": "data/AssetData.json"},
    "LevelAssetsData": {"type": "data", "path": "data/LevelAssetsData.json"},
    "Axe1": {"type": "data", "path": "data/Axe1.json"},
    "Helmet1": {"type": "data", "path": "data/Helmet1.json"},
    "Default": {"type": "data", "path": "data/Default.json"},
    "PlayerData": {"type": "data", "path": "data/PlayerData.json"},
    "Wood": {"type": "data", "path": "data/Wood.json"},
    "WoodProduct": {"type": "data", "path": "data/WoodProduct.json"},
    "Saw": {"type": "data", "path": "data/Saw.json"},
    "Troll": {"type": "data", "path": "data/Troll.json"},
    "WoodPickup": {"type": "prefab", "path": "prefabs/WoodPickup.json"}}})";

// Both pointers refer to string literals, which live as long as the program, so the table owns
// nothing.
struct Document {
    const char* path;
    const char* text;
};

// One document for each manifest entry; the paths must match the manifest's exactly. Enumerations
// are written as integers, so the axe's hand of 2 is read as Hand::Both and its refineryType of 3
// as RefineryType::Axe. The layers are single bits, from 1 for gib up to 262144, which is 1
// shifted left by 18, for underwater. Because the test fails on whatever the load logs, a field
// renamed in the code has to be renamed here too.
const Document DOCUMENTS[] = {
    {"data/AssetData.json", R"({"kind": "data", "type": "AssetData", "name": "Assets", "fields": {
        "defaultEnvironmentKey": "Default", "defaultTexture": null, "playerPrefab": null, "moneyPrefab": null,
        "worldInfoPrefab": null, "worldInfoIconPopupPrefab": null, "playerData": {"address": "PlayerData"},
        "layers": {"gib": 1, "interactable": 2, "attackable": 4, "pawn": 8, "ground": 16, "mountableFloor": 32,
                   "lava": 64, "poison": 128, "land": 256, "water": 512, "hill": 1024, "cave": 2048,
                   "mountain": 4096, "mountainTop": 8192, "death": 16384, "swamp": 32768, "dungeon": 65536,
                   "vehicle": 131072, "underwater": 262144},
        "tools": [{"address": "Axe1"}], "armors": [{"address": "Helmet1"}], "environments": [{"address": "Default"}],
        "constructionResourceCurve": {"keys": [{"time": 0, "value": 0.1}, {"time": 1, "value": 1}]}}})"},
    {"data/LevelAssetsData.json", R"({"kind": "data", "type": "LevelAssetsData", "name": "LevelAssets", "fields": {
        "resources": [{"address": "Wood"}], "pawnsData": [{"address": "Troll"}, {"address": "PlayerData"}],
        "products": [{"address": "WoodProduct"}], "refineries": [{"address": "Saw"}]}})"},
    {"data/Axe1.json", R"({"kind": "data", "type": "ToolData", "name": "Axe1", "fields": {
        "key": "Axe1", "prefab": null, "pickup": null, "type": 1, "refineryType": 3, "hand": 2, "level": 1,
        "actionAnimationId": 2, "sprite": null, "spriteAsset": "Axe", "cooldown": {"min": 0.5, "max": 0.7},
        "holsterDelay": {"min": 0.3, "max": 0.3}, "damage": {"min": 2, "max": 4}, "knockbackUp": {"min": 1, "max": 1},
        "knockbackBack": {"min": 5, "max": 5}, "healthBuff": 10}})"},
    {"data/Helmet1.json", R"({"kind": "data", "type": "ArmorData", "name": "Helmet1", "fields": {
        "key": "Helmet1", "prefab": null, "pickup": null, "type": 2, "refineryType": 7, "level": 0, "sprite": null,
        "spriteAsset": "Helmet", "healthBuff": 15}})"},
    {"data/Default.json", R"({"kind": "data", "type": "EnvironmentData", "name": "Default", "fields": {"key": "Default"}})"},
    {"data/PlayerData.json", R"({"kind": "data", "type": "PawnData", "name": "PlayerData", "fields": {
        "pawnName": "Player", "type": 1, "gang": 1, "prefab": null, "skinPrefab": null,
        "healthRange": {"min": 100, "max": 100}, "healthRegenerationRate": 5, "healthRegenerationDelay": 2,
        "healthBarDisappearDelay": 3, "interactionRadius": 0.8, "combatCooldown": 2, "combatStunDuration": 0.1,
        "knockbackMultiplier": 1, "toolHolsterEnabled": true, "toolTypeIntial": 1, "toolsDefault": [{"address": "Axe1"}],
        "soundType": 0}})"},
    {"data/Wood.json", R"({"kind": "data", "type": "ResourceData", "name": "Wood", "fields": {
        "key": "Wood", "pickup": {"address": "WoodPickup"}, "type": 1, "toolType": 1, "requiredToolLevel": 1,
        "health": {"min": 2, "max": 3}, "regenerationRate": {"min": 10, "max": 12},
        "resourcesPerDamage": {"min": 1, "max": 1}, "showInInventory": true, "sprite": null, "spriteAsset": "Wood"}})"},
    {"data/WoodProduct.json", R"({"kind": "data", "type": "ProductData", "name": "WoodProduct", "fields": {
        "key": "WoodProduct", "pickup": {"address": "WoodPickup"}, "resourceData": {"address": "Wood"},
        "toolData": null, "armorData": null, "sprite": null, "spriteAsset": "Wood"}})"},
    {"data/Saw.json", R"({"kind": "data", "type": "RefineryData", "name": "Saw", "fields": {
        "key": "Saw", "refineryType": 1, "toolType": 0, "armorTypes": [], "refiningQueue": true, "refiningDuration": 3,
        "refiningDisablesButtons": false, "limitMaxProductsReached": false,
        "productTiers": [{"products": [{"productData": {"address": "WoodProduct"}, "amount": 2}]}],
        "productTiersForAd": [],
        "requirementTiers": [{"resourceCollections": [{"resources": [{"resourceData": {"address": "Wood"}, "amount": 5}]}]}],
        "canUseSmartRewardLogic": true, "missingResourceMultiplierForAd": [0.4]}})"},
    {"data/Troll.json", R"({"kind": "data", "type": "NPCData", "name": "Troll", "fields": {
        "pawnName": "Troll", "type": 2, "gang": 2, "healthRange": {"min": 30, "max": 40},
        "lootDrops": {"enabled": true, "value": [{"products": [{"productData": {"address": "WoodProduct"}, "amount": 3}]}]}}})"},
    {"prefabs/WoodPickup.json", R"({"kind": "prefab", "objects": [{"name": "WoodPickup"}]})"},
};

// Points the asset catalogue at a small content folder written for the test, and back at the
// repository's content afterwards.
class CatalogueDocumentsTest : public ::testing::Test {
protected:
    // The application and the catalogue are static, so both are shut down first to keep an earlier
    // test's assets out of this one. The data types are registered before anything loads, since
    // the documents name their types as text. The content root is switched last, when the files
    // are all in place.
    void SetUp() override {
        engine::Application::Shutdown();
        AssetCatalogue::Shutdown();
        RegisterGameDataTypes();
        Write("manifest.json", MANIFEST);
        for (const Document& document : DOCUMENTS) Write(document.path, document.text);
        AssetCatalogue::SetContentRoot(content.Path());
    }
    // Runs before the fixture's members are destroyed, so the catalogue has let go of the
    // temporary folder by the time it is deleted. Without the last line, later tests in the same
    // process would look for content in a folder that is gone.
    void TearDown() override {
        engine::Application::Shutdown();
        AssetCatalogue::Shutdown();
        AssetCatalogue::SetContentRoot(QV_CONTENT_DIR);
    }

    // A failed assertion here leaves only this helper, and SetUp goes on with the next document.
    // GoogleTest still records the fatal failure and skips the test body.
    void Write(const std::string& relative, const std::string& text) {
        const auto path = content.Path() / relative;
        // Creates the data and prefabs subfolders on first use; folders that already exist are no
        // error.
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(engine::File::WriteAllText(path, text, engine::FileSync::Skip));
    }

    qv::test::TempFolder content;
};

TEST_F(CatalogueDocumentsTest, LoadedCataloguesResolveTheirEntriesAndTakeTheirTuning) {
    // Opened before the loads so that it sees what they log.
    LogCapture log;
    auto assetsHandle = AssetCatalogue::LoadAssetNow<AssetData>("AssetData");
    auto levelHandle = AssetCatalogue::LoadAssetNow<LevelAssetsData>("LevelAssetsData");
    AssetData* assets = assetsHandle.Result();
    LevelAssetsData* level = levelHandle.Result();
    ASSERT_NE(assets, nullptr);
    ASSERT_NE(level, nullptr);
    // The failures are not fatal, so one run reports every logged message instead of stopping at
    // the first.
    for (const auto& entry : log.Entries()) ADD_FAILURE() << "logged: " << entry.message;  // every key is a field

    TesmonGameConfig remote;
    // Only the axe's damage and the wood's Planet2 tuning are remote; other values have to come
    // from the documents.
    remote.remoteToolStatsData = R"({"remoteToolStatsData":[{"k":"Axe1","d":{"d0":9,"d1":9}}]})";
    remote.remoteResources = R"({"remoteResources":[{"k":"Wood","l":[{"l":"Planet2","t":3}]}]})";
    const RemoteDocumentOverrides overrides;
    // Both catalogues get their tuning before either is set up. The level catalogue's Setup takes
    // the asset catalogue as an argument, so that one is set up first.
    assets->Initialize(remote, overrides);
    level->Initialize(remote, overrides);
    assets->Setup();
    level->Setup("Planet1", *assets);

    ToolData* axe = assets->GetToolData("Axe1");
    ASSERT_NE(axe, nullptr);
    EXPECT_EQ(axe->Hand(), Hand::Both);
    EXPECT_EQ(axe->RefineryType(), RefineryType::Axe);
    // The authored stats stay readable beside the tuned ones: the cooldown here is the document's
    // 0.5 to 0.7, while the damage on the next line is the remote 9 to 9 and not the authored 2 to
    // 4.
    EXPECT_EQ(axe->GetFallbackToolStats().Cooldown(), RangeF(0.5f, 0.7f));
    EXPECT_EQ(axe->ToolStats()->Damage(), RangeF(9, 9));
    // The only axe is level 1, the highest at or below the requested 5.
    EXPECT_EQ(assets->GetToolData(ToolType::Axe, 5), axe);
    // There is no remote armor document, so the authored 15 stands.
    EXPECT_EQ(assets->GetArmorData("Helmet1")->ArmorStats()->HealthBuff(), 15);
    EXPECT_NE(assets->GetEnvironment("Default"), nullptr);
    EXPECT_EQ(assets->Layers().underwater, 262144);
    // Time 0 is the curve's first key, whose value is 0.1.
    EXPECT_FLOAT_EQ(assets->ConstructionResourceCurve().Evaluate(0), 0.1f);
    ASSERT_NE(assets->PlayerData(), nullptr);
    // Compares addresses, not contents: the player's default tool must be the very object the
    // catalogue lists, or the tuning applied to the catalogue's axe would not reach the player.
    EXPECT_EQ(assets->PlayerData()->ToolsDefault().at(0).Get(), axe);
    EXPECT_EQ(assets->PlayerData()->HealthData()->HealthRange(), RangeF(100, 100));

    ResourceData* wood = level->GetResourceData("Wood");
    ASSERT_NE(wood, nullptr);
    ASSERT_NE(wood->Pickup(), nullptr);
    EXPECT_EQ(wood->Pickup()->name, "WoodPickup");
    EXPECT_EQ(wood->CurrentLevelData()->Health(), RangeF(2, 3));  // no remote entry for Planet1
    // WoodProduct has no type of its own; it is found by type through the Wood resource it refers
    // to, whose type of 1 is ResourceType::Wood.
    EXPECT_EQ(level->GetProductData(ResourceType::Wood), level->GetProductData("WoodProduct"));

    RefineryData* saw = level->refineries.at(0).Get();
    ASSERT_NE(saw, nullptr);
    EXPECT_EQ(saw->RefiningDuration(), 3);
    // Only one product tier is authored, so tier 4 is past the end and still yields that tier,
    // with its amount of 2.
    EXPECT_EQ(saw->GetProducts(4)->at(0).amount, 2);  // the authored tiers: no remote ones
    // The requirement must point at the catalogue's own Wood entry, the one that carries the level
    // tuning.
    EXPECT_EQ(saw->GetRequirements(0)->at(0).resources.at(0).resourceData.Get(), wood);
    EXPECT_FLOAT_EQ(saw->GetMissingResourceMultiplierForAd(0), 0.4f);

    // The list mixes pawn types: Troll is an NPCData document and PlayerData a PawnData one. The
    // cast gives null if the loader built the troll as anything but an NPCData, and the loot drops
    // are read through that type.
    auto* troll = dynamic_cast<NPCData*>(level->pawnsData.at(0).Get());
    ASSERT_NE(troll, nullptr);
    // The document's gang of 2 is Gang::Troll.
    EXPECT_EQ(troll->Gang(), Gang::Troll);
    EXPECT_EQ(troll->HealthData()->HealthRange(), RangeF(30, 40));
    // Optional values are authored as a pair of enabled and value; here the flag is on and the
    // value holds one drop of three WoodProduct.
    ASSERT_TRUE(troll->LootDrops().Enabled());
    EXPECT_EQ(troll->LootDrops().Value().at(0).products.at(0).productData.Get(), level->GetProductData("WoodProduct"));
    EXPECT_EQ(troll->LootDrops().Value()[0].products[0].amount, 3);

    // The raw pointers above are borrowed from these handles, so the release comes after the last
    // check.
    AssetCatalogue::Release(assetsHandle);
    AssetCatalogue::Release(levelHandle);
}

}  // namespace
