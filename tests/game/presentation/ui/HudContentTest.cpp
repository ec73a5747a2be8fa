// The HUD's resource counters on the shipped planets: a counter shows only for a type the planet
// lists, so every resource a planet names (its nodes, construction stages, and the prices and
// products of its refineries and crafters) must be listed, or its counter stays hidden where the
// player pays with it.
#include "GameTypes.h"

#include "core/assets/ProductData.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/AssetHandle.h"
#include "features/economy/RefineryData.h"
#include "features/economy/ResourceData.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

using engine::AssetCatalogue;

// Reads each baked planet file one folder below the content root, gathers the resource types it
// refers to and checks them against the planet's own list. Named walks the JSON recursively; where
// it meets a resource or refinery reference it has Load fetch the asset and Add put the types into
// a set, so a type named twice counts once. The loaded handles pile up in the fixture until
// TearDown.
class HudContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Types are registered before anything loads, so that assets can come back as the game's
        // own classes.
        RegisterGameTypes();
        AssetCatalogue::SetContentRoots({QV_CONTENT_DIR, QV_GENERATED_CONTENT_DIR});
    }
    void TearDown() override {
        // The handles go before the catalogue that issued them shuts down.
        holds.clear();
        AssetCatalogue::Shutdown();
    }

    template <class T>
    T* Load(const nlohmann::json& reference) {
        // Yields null for a value that isn't an object with an address, and through the cast below
        // for an asset of another class.
        if (!reference.is_object() || !reference.contains("address")) return nullptr;
        holds.push_back(AssetCatalogue::LoadAssetNow<engine::Object>(reference["address"].get<std::string>()));
        return dynamic_cast<T*>(holds.back().Result());
    }

    void Add(const ResourceData* resource, std::set<ResourceType>& types) {
        if (resource && resource->type != ResourceType::None) types.insert(resource->type);
    }

    // The resource types a document names, through the refineries it places.
    void Named(const nlohmann::json& node, std::set<ResourceType>& types) {
        // Plain values end the recursion; only arrays and objects lead further down.
        if (node.is_array())
            for (const auto& item : node) Named(item, types);
        if (!node.is_object()) return;
        for (const auto& [key, value] : node.items()) {
            if (key == "resourceData") {
                ResourceData* resource = Load<ResourceData>(value);
                EXPECT_NE(resource, nullptr) << value.dump();
                Add(resource, types);
            } else if (key == "refineryData") {
                RefineryData* refinery = Load<RefineryData>(value);
                // A failed assert leaves only this call, so the walk goes on with the caller's
                // next item.
                ASSERT_NE(refinery, nullptr) << value.dump();
                for (const ResourceCollections& tier : refinery->requirementTiers)
                    for (const ResourceCollection& set : tier.resourceCollections)
                        for (const ResourceInfo& price : set.resources) Add(price.resourceData.Get(), types);
                // Both product lists are walked, through pointers to spare a copy, and products
                // without data are passed over.
                for (const auto* tiers : {&refinery->productTiers, &refinery->productTiersForAd})
                    for (const Products& tier : *tiers)
                        for (const ProductInfo& product : tier.products)
                            if (const ProductData* data = product.productData.Get()) Add(data->resourceData.Get(), types);
            } else {
                Named(value, types);
            }
        }
    }

    std::vector<engine::AssetHandle<engine::Object>> holds;
};

TEST_F(HudContentTest, EveryResourceAPlanetNamesHasItsCounterAllowedThere) {
    int planets = 0;
    for (const auto& area : std::filesystem::directory_iterator(QV_CONTENT_DIR)) {
        if (!area.is_directory()) continue;
        for (const auto& file : std::filesystem::directory_iterator(area.path())) {
            const std::string name = file.path().filename().string();
            // The suffix has 10 characters; the length is tested first because a shorter name
            // would make the subtraction wrap and substr throw.
            if (name.size() < 10 || name.substr(name.size() - 10) != ".bake.json") continue;
            SCOPED_TRACE(name);
            ++planets;
            std::ifstream in(file.path());
            const nlohmann::json bake = nlohmann::json::parse(in);
            std::set<int> listed;
            // A bake without the list counts as listing nothing, so every type it names fails.
            for (const auto& type : bake.value("resourceTypesOnPlanet", nlohmann::json::array())) listed.insert(type.get<int>());
            std::set<ResourceType> named;
            Named(bake, named);
            for (const ResourceType type : named)
                EXPECT_TRUE(listed.count(static_cast<int>(type))) << "resource type " << static_cast<int>(type) << " is not listed";
        }
    }
    // Without this, a content folder with no bakes would pass without a single check.
    EXPECT_GE(planets, 4);
}

}  // namespace
