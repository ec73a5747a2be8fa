// Cost of generating a hex-sphere planet, per detail level up to the largest: the geometry alone,
// and the planet with its scene objects.

#include "hexsphere/Hexsphere.h"
#include "hexsphere/HexsphereLayout.h"
#include "hexsphere/TileMeshData.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Material.h"

#include <benchmark/benchmark.h>

#include <vector>

using engine::Quaternion;
using engine::Vector3;

static void SubdividedSphere(benchmark::State& state) {
    std::vector<Vector3> vectors;
    std::vector<int> indices;
    for (auto _ : state) {
        HexsphereLayout::BuildSphere(vectors, indices, static_cast<int>(state.range(0)), 1);
        benchmark::DoNotOptimize(vectors.data());
    }
}
BENCHMARK(SubdividedSphere)->DenseRange(3, 5)->Unit(benchmark::kMillisecond);

// Sphere, tile layout, neighbours and every tile's flat mesh.
static void TileGeometry(benchmark::State& state) {
    std::vector<Vector3> vectors;
    std::vector<int> indices;
    for (auto _ : state) {
        HexsphereLayout::BuildSphere(vectors, indices, static_cast<int>(state.range(0)), 1);
        const HexsphereLayout layout(vectors, indices);
        benchmark::DoNotOptimize(layout.NeighbourIndices());
        for (const auto& entry : layout.Entries()) {
            const std::vector<Vector3> corners = HexsphereLayout::Corners(entry.triangles);
            const Vector3 centre = HexsphereLayout::Average(corners);
            const Quaternion toLocal = Quaternion::Inverse(Quaternion::LookRotation(corners[0] - centre, centre));
            std::vector<Vector3> local;
            for (Vector3 c : corners) local.push_back(toLocal * (c - centre));
            benchmark::DoNotOptimize(TileMeshData::Flat(std::move(local)));
        }
    }
}
BENCHMARK(TileGeometry)->DenseRange(3, 5)->Unit(benchmark::kMillisecond);

// A whole planet of tile objects with mesh colliders, or one combined mesh, built and torn down.
static void PlanetBuild(benchmark::State& state, bool singleMesh) {
    engine::Material material;
    for (auto _ : state) {
        auto* planet = engine::GameObject::Create("Planet")->AddComponent<Hexsphere>();
        planet->detailLevel = static_cast<int>(state.range(0));
        planet->GenerateAsSingleMesh = singleMesh;
        planet->GroupMaterials_Hex = {engine::Ref<engine::Material>(&material)};
        planet->GroupMaterials_Pent = planet->GroupMaterials_Hex;
        planet->BuildPlanet();
        benchmark::DoNotOptimize(planet->TileCount);
        state.PauseTiming();
        engine::Application::Shutdown();
        state.ResumeTiming();
    }
}
static void PlanetOfTileObjects(benchmark::State& state) { PlanetBuild(state, false); }
static void PlanetAsOneMesh(benchmark::State& state) { PlanetBuild(state, true); }
BENCHMARK(PlanetOfTileObjects)->DenseRange(3, 5)->Unit(benchmark::kMillisecond);
BENCHMARK(PlanetAsOneMesh)->Arg(5)->Unit(benchmark::kMillisecond);
