// Cost of generating a hex-sphere planet, per detail level up to the largest: the geometry alone,
// and the planet with its scene objects; the largest level's geometry against a hand-written
// icosphere with dual tiles and neighbours, timed side by side in the same run.

#include "hexsphere/Hexsphere.h"
#include "hexsphere/HexsphereLayout.h"
#include "hexsphere/NavigationManager.h"
#include "hexsphere/TileMeshData.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Material.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <unordered_map>
#include <vector>

using engine::Quaternion;
using engine::Vector3;

// Times the making of a hex-sphere planet in layers: the sphere alone, the sphere with tile layout
// and flat meshes, and then whole planets as scene objects, followed by a path search across a
// built one. GenerateLevel and HandWrittenIcosphere produce comparable tiles, neighbours, corners
// and centres, and one benchmark runs them in turn under its own clock. Where a benchmark takes an
// argument, state.range(0) is the detail level. Scene objects are taken down with
// Application::Shutdown, after each pass in PlanetBuild and once at the end of the path benchmark.
static void SubdividedSphere(benchmark::State& state) {
    std::vector<Vector3> vectors;
    std::vector<int> indices;
    for (auto _ : state) {
        HexsphereLayout::BuildSphere(vectors, indices, static_cast<int>(state.range(0)), 1);
        benchmark::DoNotOptimize(vectors.data());
    }
}
// Levels 3, 4 and 5 run as separate benchmarks with separate results.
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
            // The look rotation takes the direction to the first corner as forward and the centre,
            // measured from the origin, as the outward up. Its inverse turns a corner's offset
            // from the centre into the tile's own frame.
            const Quaternion toLocal = Quaternion::Inverse(Quaternion::LookRotation(corners[0] - centre, centre));
            std::vector<Vector3> local;
            for (Vector3 c : corners) local.push_back(toLocal * (c - centre));
            // The corners are built anew for each tile and not read again, so they can be moved
            // into the mesh.
            benchmark::DoNotOptimize(TileMeshData::Flat(std::move(local)));
        }
    }
}
BENCHMARK(TileGeometry)->DenseRange(3, 5)->Unit(benchmark::kMillisecond);

namespace {

// The reference: an icosphere subdivided with a hash map of edge midpoints, pushed onto the unit
// sphere, with one dual tile per vertex (the incentres of its triangles and their average) and
// the vertex's neighbours.
struct HandWrittenPlanet {
    std::vector<Vector3> vertices;
    // Three vertex indices in a row make one triangle.
    std::vector<int> triangles;
    // For each vertex, the offsets in triangles where its triangles begin. These are multiples of
    // 3, not triangle numbers: the second triangle is stored as 3.
    std::vector<std::vector<int>> trianglesOf;
    std::vector<std::vector<int>> neighbours;
    // Corners stand in the order in which the triangles were met, not sorted around the tile.
    std::vector<std::vector<Vector3>> corners;
    std::vector<Vector3> centres;
};

// Takes the starting solid from BuildSphere at level 0 and splits each triangle into four per
// level, so 20 would become 80 and then 320. The tiles are derived afterwards, once the vertices
// have reached the unit sphere.
HandWrittenPlanet HandWrittenIcosphere(int level) {
    HandWrittenPlanet p;
    HexsphereLayout::BuildSphere(p.vertices, p.triangles, 0, 1);
    for (int l = 0; l < level; ++l) {
        std::unordered_map<std::uint64_t, int> midpoints;
        // In a closed mesh two triangles share an edge, so the edges number half the indices: 20
        // triangles have 60 indices and 30 edges.
        midpoints.reserve(p.triangles.size() / 2);
        std::vector<int> next;
        next.reserve(p.triangles.size() * 4);
        const auto mid = [&](int a, int b) {
            // The smaller index fills the upper 32 bits, so both directions of an edge give one
            // key: mid(7, 3) and mid(3, 7) both look up 3 and 7. Without this, neighbouring
            // triangles would each get their own copy of the midpoint.
            const std::uint64_t key = static_cast<std::uint64_t>(std::min(a, b)) << 32 | static_cast<std::uint32_t>(std::max(a, b));
            // The current vertex count is the index a new midpoint will take, so the push has to
            // follow directly whenever the key was added.
            auto [it, added] = midpoints.try_emplace(key, static_cast<int>(p.vertices.size()));
            if (added) p.vertices.push_back((p.vertices[static_cast<std::size_t>(a)] + p.vertices[static_cast<std::size_t>(b)]) * 0.5f);
            return it->second;
        };
        for (std::size_t i = 0; i < p.triangles.size(); i += 3) {
            const int a = p.triangles[i], b = p.triangles[i + 1], c = p.triangles[i + 2];
            const int ab = mid(a, b), bc = mid(b, c), ca = mid(c, a);
            // Three corner triangles and the middle one, each listed in the same turning direction
            // as a, b, c, so the winding is kept.
            next.insert(next.end(), {a, ab, ca, b, bc, ab, c, ca, bc, ca, ab, bc});
        }
        p.triangles = std::move(next);
    }
    // Until this point the midpoints lie on the flat faces of the starting solid; lengths are set
    // to 1 once, after the last split.
    for (Vector3& v : p.vertices) v = v.Normalized();
    const std::size_t n = p.vertices.size();
    p.trianglesOf.resize(n);
    p.neighbours.resize(n);
    p.corners.resize(n);
    p.centres.resize(n);
    // Files each triangle's offset under its three vertices, so the loop below can visit a
    // vertex's triangles without a search.
    for (std::size_t i = 0; i < p.triangles.size(); i += 3)
        for (std::size_t k = 0; k < 3; ++k) p.trianglesOf[static_cast<std::size_t>(p.triangles[i + k])].push_back(static_cast<int>(i));
    for (std::size_t v = 0; v < n; ++v) {
        Vector3 sum = Vector3::Zero();
        for (int t : p.trianglesOf[v]) {
            const Vector3 a = p.vertices[static_cast<std::size_t>(p.triangles[static_cast<std::size_t>(t)])];
            const Vector3 b = p.vertices[static_cast<std::size_t>(p.triangles[static_cast<std::size_t>(t) + 1])];
            const Vector3 c = p.vertices[static_cast<std::size_t>(p.triangles[static_cast<std::size_t>(t) + 2])];
            const float bc = Vector3::Distance(b, c), ac = Vector3::Distance(a, c), ab = Vector3::Distance(a, b);
            // Each vertex is weighted by the length of the side opposite to it. With three equal
            // sides this is the plain average.
            const Vector3 incentre = (bc * a + ac * b + ab * c) / (bc + ac + ab);
            p.corners[v].push_back(incentre);
            sum += incentre;
            for (std::size_t k = 0; k < 3; ++k) {
                const int other = p.triangles[static_cast<std::size_t>(t) + k];
                // A neighbour shares two triangles with v and so turns up twice; the search keeps
                // the first. The lists are short enough for a linear search.
                if (other != static_cast<int>(v) && std::find(p.neighbours[v].begin(), p.neighbours[v].end(), other) == p.neighbours[v].end())
                    p.neighbours[v].push_back(other);
            }
        }
        // Each vertex must belong to at least one triangle, or this divides by zero.
        p.centres[v] = sum / static_cast<float>(p.corners[v].size());
    }
    return p;
}

// The planet's own generation of the same: sphere, tiles with their triangles, neighbours,
// corners and centres.
std::size_t GenerateLevel(int level) {
    std::vector<Vector3> vectors;
    std::vector<int> indices;
    HexsphereLayout::BuildSphere(vectors, indices, level, 1);
    const HexsphereLayout layout(vectors, indices);
    const auto neighbours = layout.NeighbourIndices();
    // The count of neighbour lists and corners is returned so that the caller has a result to hand
    // to DoNotOptimize.
    std::size_t corners = neighbours.size();
    for (const auto& entry : layout.Entries()) {
        const std::vector<Vector3> c = HexsphereLayout::Corners(entry.triangles);
        benchmark::DoNotOptimize(HexsphereLayout::Average(c));
        corners += c.size();
    }
    return corners;
}

// A floating-point duration keeps the fraction: 1500 microseconds give 1.5.
double Milliseconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

// Both generations of the largest level, alternately in each iteration; the counters give each
// one's time and the planet's time over the reference's.
static void LargestLevelAgainstHandWritten(benchmark::State& state) {
    double own = 0, reference = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(GenerateLevel(HexsphereLayout::MAX_DETAIL_LEVEL));
        auto middle = std::chrono::steady_clock::now();
        // The temporary planet is destroyed at the end of this statement, before end is read. Its
        // freeing is therefore timed, as is that of GenerateLevel's locals.
        benchmark::DoNotOptimize(HandWrittenIcosphere(HexsphereLayout::MAX_DETAIL_LEVEL).centres.data());
        auto end = std::chrono::steady_clock::now();
        own += Milliseconds(middle - start);
        reference += Milliseconds(end - middle);
    }
    const double n = static_cast<double>(state.iterations());
    // The sums are divided by the iteration count to give a mean per pass. The benchmark's own
    // reported time covers both generations together.
    state.counters["planet_ms"] = own / n;
    state.counters["handwritten_ms"] = reference / n;
    state.counters["ratio"] = reference > 0 ? own / reference : 0;
}
BENCHMARK(LargestLevelAgainstHandWritten)->Unit(benchmark::kMillisecond);

// A whole planet of tile objects with mesh colliders, or one combined mesh, built and torn down.
static void PlanetBuild(benchmark::State& state, bool singleMesh) {
    // Declared outside the loop because the planets hold Refs to this local; it outlives each of
    // them.
    engine::Material material;
    for (auto _ : state) {
        auto* planet = engine::GameObject::Create("Planet")->AddComponent<Hexsphere>();
        planet->detailLevel = static_cast<int>(state.range(0));
        planet->GenerateAsSingleMesh = singleMesh;
        planet->GroupMaterials_Hex = {engine::Ref<engine::Material>(&material)};
        planet->GroupMaterials_Pent = planet->GroupMaterials_Hex;
        // The fields above are filled in first, since the planet is built by this call.
        planet->BuildPlanet();
        benchmark::DoNotOptimize(planet->TileCount);
        // The clock is stopped for the teardown, so the result covers creating and building the
        // planet.
        state.PauseTiming();
        engine::Application::Shutdown();
        state.ResumeTiming();
    }
}
// BENCHMARK registers functions that take just the state, so these two wrappers fix the singleMesh
// argument.
static void PlanetOfTileObjects(benchmark::State& state) { PlanetBuild(state, false); }
static void PlanetAsOneMesh(benchmark::State& state) { PlanetBuild(state, true); }
BENCHMARK(PlanetOfTileObjects)->DenseRange(3, 5)->Unit(benchmark::kMillisecond);
BENCHMARK(PlanetAsOneMesh)->Arg(5)->Unit(benchmark::kMillisecond);

// A tile path between opposite tiles of the largest planet (all costs 1).
static void PathAcrossTheLargestPlanet(benchmark::State& state) {
    engine::Material material;
    auto* planet = engine::GameObject::Create("Planet")->AddComponent<Hexsphere>();
    auto* navigation = planet->gameObject()->AddComponent<NavigationManager>();
    // All wiring and the build itself happen before the loop, so the search alone is timed.
    planet->navManager = navigation;
    planet->detailLevel = HexsphereLayout::MAX_DETAIL_LEVEL;
    planet->GroupMaterials_Hex = {engine::Ref<engine::Material>(&material)};
    planet->GroupMaterials_Pent = planet->GroupMaterials_Hex;
    planet->GenerateTileColliders = false;
    planet->BuildPlanet();
    Tile* start = planet->tiles.front().Get();
    Tile* end = start;
    // Looks for the tile whose position has the lowest dot product with the start's. On a unit
    // planet about the origin the start itself scores 1 and its opposite -1.
    for (const auto& tile : planet->tiles)
        if (Vector3::Dot(tile->transform()->Position(), start->transform()->Position()) <
            Vector3::Dot(end->transform()->Position(), start->transform()->Position()))
            end = tile.Get();
    // Kept outside the loop so that the last path's length can be reported afterwards.
    NavigationManager::Path path;
    for (auto _ : state) {
        benchmark::DoNotOptimize(navigation->findPath(start, end, path));
    }
    state.counters["tiles_on_path"] = static_cast<double>(path.size());
    // Runs while material still exists, since the planet's Refs point at that local.
    engine::Application::Shutdown();
}
BENCHMARK(PathAcrossTheLargestPlanet)->Unit(benchmark::kMicrosecond);
