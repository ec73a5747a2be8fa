// The shipped effects: every particle system in the game's content names a picture that the
// catalogue lists as a texture; a system without one would not be drawn.
#include "engine/assets/AssetCatalogue.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using engine::AssetCatalogue;

// Checks the particle systems of a document; returns how many there were.
int CheckSystems(const nlohmann::json& node, const std::string& where) {
    int systems = 0;
    if (node.is_array())
        for (const auto& item : node) systems += CheckSystems(item, where);
    if (!node.is_object()) return systems;
    if (const auto type = node.find("type"); type != node.end() && *type == "ParticleSystem") {
        ++systems;
        const nlohmann::json fields = node.value("fields", nlohmann::json::object());
        const std::string address = fields.contains("texture") ? fields["texture"].value("address", std::string()) : std::string();
        EXPECT_EQ(AssetCatalogue::KindOf(address), engine::AssetKind::Texture) << where << ": texture \"" << address << "\"";
    }
    for (const auto& [key, value] : node.items()) systems += CheckSystems(value, where);
    return systems;
}

TEST(EffectContent, EveryParticleSystemShowsATextureOfTheCatalogue) {
    AssetCatalogue::SetContentRoots({QV_CONTENT_DIR, QV_GENERATED_CONTENT_DIR});
    const std::filesystem::path content(QV_CONTENT_DIR);
    int systems = 0;
    for (auto it = std::filesystem::recursive_directory_iterator(content); it != std::filesystem::recursive_directory_iterator(); ++it) {
        if (it->is_directory() && it->path().filename() == "test") {  // the tests' own fixtures
            it.disable_recursion_pending();
            continue;
        }
        if (it->path().extension() != ".json") continue;
        std::ifstream in(it->path());
        const nlohmann::json document = nlohmann::json::parse(in, nullptr, false);
        ASSERT_FALSE(document.is_discarded()) << it->path();
        systems += CheckSystems(document, std::filesystem::relative(it->path(), content).string());
    }
    EXPECT_GE(systems, 10) << "the pawns' effects and the kraken's";
    AssetCatalogue::Shutdown();
}

}  // namespace
