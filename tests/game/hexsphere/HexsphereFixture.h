/*
 * Gives the planet tests a shared base that shuts the engine down before and after each test and
 * steps it in fixed headless frames. Its static helpers create a planet with its materials, build
 * it, and pick a tile by direction. The materials are kept in a static list that outlives the
 * engine objects using them and is emptied at the end of the test.
 */
#pragma once
// A clean engine around each test, and a planet with named group materials.

#include "hexsphere/Hexsphere.h"
#include "hexsphere/Tile.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace hexspheretest {

class HexsphereTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Application::Shutdown(); }
    // The order matters: the engine goes down first, while the materials its objects refer to
    // still exist. The selected tile is static and would otherwise point to a tile of the finished
    // test.
    void TearDown() override {
        engine::Application::Shutdown();
        Tile::selectedTile = nullptr;
        ownedMaterials.clear();
    }

    static void Step(int frames = 1) { engine::Application::RunHeadless(frames, 0.02f); }

    // Materials that live until the end of the test.
    static engine::Material* NewMaterial(const std::string& name) {
        // The list holds pointers, so its growth moves no material and the addresses handed out
        // earlier stay valid.
        ownedMaterials.push_back(std::make_unique<engine::Material>("Standard", name));
        return ownedMaterials.back().get();
    }
    static std::vector<engine::Ref<engine::Material>> Materials(const std::string& prefix) {
        std::vector<engine::Ref<engine::Material>> list;
        for (int i = 0; i < 3; ++i) list.emplace_back(NewMaterial(prefix + std::to_string(i)));
        return list;
    }

    // A planet with three groups of materials, not yet built.
    static Hexsphere* MakePlanet(int detailLevel = 1, int tileScale = 1) {
        auto* go = engine::GameObject::Create("Planet");
        auto* planet = go->AddComponent<Hexsphere>();
        planet->detailLevel = detailLevel;
        planet->tileScale = tileScale;
        planet->GroupMaterials_Hex = Materials("hex");
        planet->GroupMaterials_Pent = Materials("pent");
        planet->GroupMaterials_HexExtruded = Materials("hexX");
        planet->GroupMaterials_PentExtruded = Materials("pentX");
        return planet;
    }

    static Hexsphere* BuiltPlanet(int detailLevel = 1, int tileScale = 1) {
        Hexsphere* planet = MakePlanet(detailLevel, tileScale);
        planet->BuildPlanet();
        return planet;
    }

    // The tile whose position points most nearly along `direction` from the planet's centre.
    static Tile* TileToward(const Hexsphere* planet, engine::Vector3 direction) {
        Tile* best = nullptr;
        // Below -1, the least dot product of two unit vectors, so the first tile is accepted
        // wherever it lies. A planet without tiles gives null, and of equal tiles the first wins.
        float bestDot = -2;
        for (const auto& tile : planet->tiles) {
            const float d = engine::Vector3::Dot(
                (tile->transform()->Position() - planet->transform()->Position()).Normalized(), direction.Normalized());
            if (d > bestDot) {
                bestDot = d;
                best = tile.Get();
            }
        }
        return best;
    }

    // Static because the static helpers fill it.
    static inline std::vector<std::unique_ptr<engine::Material>> ownedMaterials;
};

}  // namespace hexspheretest
