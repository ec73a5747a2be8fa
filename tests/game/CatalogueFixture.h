/*
 * Builds small data catalogues in code, so that a test can author just the items it needs. Each
 * builder creates an item, fills in its identifying fields and lists its address in either the
 * shared or the level catalogue, then returns a reference through which the test can set the rest.
 * Boot then runs both catalogues' start-up, and what it is to pass on from the remote config and
 * overrides has to be set before that call.
 */
#pragma once
// Authored data for tests: data assets owned here and listed in the two catalogues, as the asset
// layer will load them from content.

#include "core/assets/AssetData.h"
#include "core/assets/LevelAssetsData.h"
#include "core/assets/ProductData.h"
#include "core/remote/RemoteDocumentOverrides.h"
#include "core/remote/TesmonGameConfig.h"
#include "features/economy/ArmorData.h"
#include "features/economy/RefineryData.h"
#include "features/economy/ResourceData.h"
#include "features/economy/ToolData.h"
#include "world/level/EnvironmentData.h"
#include "world/pawns/NPCData.h"
#include "world/pawns/PawnData.h"

#include <memory>
#include <string>
#include <vector>

namespace qv::test {

class Catalogues {
public:
    AssetData assets;
    LevelAssetsData levelAssets;
    TesmonGameConfig remote;
    RemoteDocumentOverrides overrides;

    // Creates an item that is owned but not yet listed in a catalogue; the builders below do the
    // listing. T needs a default constructor and must derive from engine::Object.
    template <class T>
    T& Make() {
        auto item = std::make_unique<T>();
        // Taken before the pointer is moved away; the move leaves the object itself where it is,
        // so the reference stays good.
        T& made = *item;
        owned.push_back(std::move(item));
        return made;
    }

    // Keys are not checked for duplicates here: two calls with one key list two items.
    ResourceData& Resource(const std::string& key, ResourceType type, ToolType toolType = ToolType::Axe) {
        ResourceData& resource = Make<ResourceData>();
        resource.key = key;
        resource.type = type;
        resource.toolType = toolType;
        levelAssets.resources.emplace_back(&resource);
        return resource;
    }

    ToolData& Tool(const std::string& key, ToolType type, int level) {
        ToolData& tool = Make<ToolData>();
        tool.key = key;
        tool.type = type;
        tool.level = level;
        assets.tools.emplace_back(&tool);
        return tool;
    }

    ArmorData& Armor(const std::string& key, ArmorType type, int level) {
        ArmorData& armor = Make<ArmorData>();
        armor.key = key;
        armor.type = type;
        armor.level = level;
        assets.armors.emplace_back(&armor);
        return armor;
    }

    EnvironmentData& Environment(const std::string& key) {
        EnvironmentData& environment = Make<EnvironmentData>();
        environment.key = key;
        assets.environments.emplace_back(&environment);
        return environment;
    }

    // A product of a resource (or of nothing, when `resource` is null).
    ProductData& Product(const std::string& key, ResourceData* resource = nullptr) {
        ProductData& product = Make<ProductData>();
        product.key = key;
        product.resourceData = resource;
        levelAssets.products.emplace_back(&product);
        return product;
    }

    RefineryData& Refinery(const std::string& key, RefineryType type) {
        RefineryData& refinery = Make<RefineryData>();
        refinery.key = key;
        refinery.refineryType = type;
        levelAssets.refineries.emplace_back(&refinery);
        return refinery;
    }

    // Fills pawnName, where the other builders fill key. Another T needs that member too, and its
    // pointer must be one that pawnsData accepts.
    template <class T = PawnData>
    T& Pawn(const std::string& name) {
        T& pawn = Make<T>();
        pawn.pawnName = name;
        levelAssets.pawnsData.emplace_back(&pawn);
        return pawn;
    }

    // The catalogues' start-up: the tables and documents, then the set-up for a level.
    void Boot(const std::string& levelKey) {
        assets.Initialize(remote, overrides);
        levelAssets.Initialize(remote, overrides);
        // The shared catalogue is set up before the level's, whose Setup receives it as an
        // argument.
        assets.Setup();
        levelAssets.Setup(levelKey, assets);
    }

private:
    // Holding items by pointer keeps the returned references valid when the vector grows. Items
    // are deleted through the base class, which relies on its virtual destructor.
    std::vector<std::unique_ptr<engine::Object>> owned;
};

}  // namespace qv::test
