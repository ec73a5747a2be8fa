// Physics on a planet of the hex-sphere size: 2,562 tile meshes (an icosphere subdivided four
// times, one tile per vertex), 200 capsule bodies walking on it and 50 static triggers.
// Goals: one fixed step under 2 ms; 1,000 ground sphere casts (buffer of 3) under 2 ms;
// 1,000 overlap-sphere queries under 1 ms; bringing a planet's tiles into the world is cheap
// (each small tile mesh walks its triangles without a tree), and the first step after it costs no
// more than an ordinary step; removing a collider costs the same however many
// changes wait for the next step. The step reports the broad phase's pairs.

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <ctime>
#include <map>
#include <memory>
#include <vector>

using namespace engine;

namespace {

constexpr float kRadius = 40.0f;
constexpr float kTileDepth = 1.0f;
constexpr int kGroundLayer = 8;
constexpr int kPawnLayer = 9;

struct Icosphere {
    std::vector<Vector3> vertices;
    std::vector<std::array<int, 3>> faces;
};

Icosphere MakeIcosphere(int subdivisions) {
    const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
    Icosphere s;
    s.vertices = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                  {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    for (auto& v : s.vertices) v = v.Normalized();
    s.faces = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
               {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
               {3, 8, 9},  {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
    for (int level = 0; level < subdivisions; ++level) {
        std::map<std::pair<int, int>, int> midpoints;
        auto mid = [&](int a, int b) {
            const auto key = std::minmax(a, b);
            auto it = midpoints.find(key);
            if (it != midpoints.end()) return it->second;
            s.vertices.push_back(((s.vertices[a] + s.vertices[b]) * 0.5f).Normalized());
            const int index = static_cast<int>(s.vertices.size()) - 1;
            midpoints[key] = index;
            return index;
        };
        std::vector<std::array<int, 3>> next;
        for (const auto& f : s.faces) {
            const int ab = mid(f[0], f[1]), bc = mid(f[1], f[2]), ca = mid(f[2], f[0]);
            next.push_back({f[0], ab, ca});
            next.push_back({f[1], bc, ab});
            next.push_back({f[2], ca, bc});
            next.push_back({ab, bc, ca});
        }
        s.faces = std::move(next);
    }
    return s;
}

// Appends triangle abc with its front face along `outward`.
void AddTriangle(TriangleMesh& m, int a, int b, int c, Vector3 outward) {
    const Vector3 n = Vector3::Cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
    if (Vector3::Dot(n, outward) < 0) std::swap(b, c);
    m.triangles.insert(m.triangles.end(), {a, b, c});
}

// A tile as the hex-sphere generator makes it, extruded once: the object sits at the tile's
// centre with its up axis away from the planet's centre; the mesh (in local space) is the top
// polygon as a fan and one wall of two triangles per edge down to the planet's surface.
std::shared_ptr<TriangleMesh> TileMesh(Transform& tile, std::vector<Vector3> corners, Vector3 centre = Vector3::Zero()) {
    const Vector3 up = (tile.Position() - centre).Normalized();
    const Vector3 ref = corners[0] - up * Vector3::Dot(corners[0], up);
    std::sort(corners.begin(), corners.end(), [&](Vector3 a, Vector3 b) {
        return Vector3::SignedAngle(ref, a - up, up) < Vector3::SignedAngle(ref, b - up, up);
    });
    auto mesh = std::make_shared<TriangleMesh>();
    const int n = static_cast<int>(corners.size());
    for (Vector3 c : corners) mesh->vertices.push_back(tile.InverseTransformPoint(centre + c.Normalized() * kRadius));
    for (Vector3 c : corners)
        mesh->vertices.push_back(tile.InverseTransformPoint(centre + c.Normalized() * (kRadius - kTileDepth)));
    for (int i = 2; i < n; ++i) AddTriangle(*mesh, 0, i - 1, i, Vector3::Up());
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        const Vector3 side = mesh->vertices[static_cast<std::size_t>(i)] + mesh->vertices[static_cast<std::size_t>(j)];
        AddTriangle(*mesh, i, n + i, j, side);
        AddTriangle(*mesh, j, n + i, n + j, side);
    }
    return mesh;
}

struct Planet {
    std::vector<Vector3> tileNormals;
    std::vector<Rigidbody*> pawns;
    std::vector<Vector3> castOrigins;
    std::vector<Vector3> castDirections;
    std::vector<Vector3> overlapCentres;
};

// The 2,562 tiles of a planet centred at `centre`, each a static mesh collider on the ground
// layer; their up axes in `normals` when asked for.
std::vector<GameObject*> BuildTiles(Vector3 centre, std::vector<Vector3>* normals = nullptr) {
    static const Icosphere ico = MakeIcosphere(4);
    std::vector<std::vector<Vector3>> corners(ico.vertices.size());
    for (const auto& f : ico.faces) {
        const Vector3 centroid = ((ico.vertices[f[0]] + ico.vertices[f[1]] + ico.vertices[f[2]]) / 3.0f).Normalized();
        for (int v : f) corners[static_cast<std::size_t>(v)].push_back(centroid);
    }
    std::vector<GameObject*> tiles;
    for (std::size_t i = 0; i < ico.vertices.size(); ++i) {
        const Vector3 up = ico.vertices[i];
        GameObject* tile = GameObject::Create("tile");
        tile->SetLayer(kGroundLayer);
        Vector3 middle = Vector3::Zero();
        for (Vector3 c : corners[i]) middle = middle + c.Normalized() * kRadius;
        middle = middle / static_cast<float>(corners[i].size());
        tile->transform()->SetPosition(centre + middle);
        const Vector3 first = corners[i][0].Normalized() * kRadius - middle;
        tile->transform()->SetRotation(Quaternion::LookRotation(first, up));
        tile->AddComponent<MeshCollider>()->SetSharedMesh(TileMesh(*tile->transform(), corners[i], centre));
        tiles.push_back(tile);
        if (normals) normals->push_back(up);
    }
    return tiles;
}

Planet& World() {
    static Planet* planet = [] {
        auto* p = new Planet();
        BuildTiles(Vector3::Zero(), &p->tileNormals);
        const int tiles = static_cast<int>(p->tileNormals.size());
        for (int i = 0; i < 200; ++i) {
            const Vector3 up = p->tileNormals[static_cast<std::size_t>((i * 12 + 5) % tiles)];
            GameObject* pawn = GameObject::Create("pawn");
            pawn->SetLayer(kPawnLayer);
            pawn->transform()->SetPosition(up * (kRadius + 0.05f));
            pawn->transform()->SetRotation(Quaternion::FromToRotation(Vector3::Up(), up));
            auto* capsule = pawn->AddComponent<CapsuleCollider>();
            capsule->SetRadius(0.4f);
            capsule->SetHeight(1.8f);
            capsule->SetCenter({0, 0.9f, 0});
            auto* rb = pawn->AddComponent<Rigidbody>();
            rb->SetConstraints(RigidbodyConstraints::FreezeRotation);
            p->pawns.push_back(rb);
        }
        for (int i = 0; i < 50; ++i) {
            const Vector3 up = p->tileNormals[static_cast<std::size_t>((i * 51 + 7) % tiles)];
            GameObject* zone = GameObject::Create("zone");
            zone->transform()->SetPosition(up * (kRadius + 1));
            auto* trigger = zone->AddComponent<SphereCollider>();
            trigger->SetRadius(1.5f);
            trigger->SetIsTrigger(true);
        }
        for (int i = 0; i < 1000; ++i) {
            const Vector3 up = p->tileNormals[static_cast<std::size_t>((i * 7 + 3) % tiles)];
            const Vector3 side = Vector3::Cross(up, Vector3::Forward()).Normalized() * 0.7f;
            p->castOrigins.push_back(up * (kRadius + 0.9f) + side);
            p->castDirections.push_back(-up);
            p->overlapCentres.push_back(up * (kRadius + 0.9f) + side);
        }
        // Let the pawns settle on the ground.
        Application::RunHeadless(25, 0.02f);
        return p;
    }();
    return *planet;
}

// The per-step velocity writes of the movement code: walk along the surface, pressed to it.
void DrivePawns(Planet& p) {
    for (Rigidbody* rb : p.pawns) {
        const Vector3 up = rb->Position().Normalized();
        const Vector3 tangent = Vector3::Cross(up, Vector3::Up()).Normalized();
        rb->SetVelocity(tangent * 2.0f - up * 0.5f);
    }
}

void BM_FixedStep(benchmark::State& state) {
    Planet& p = World();
    for (auto _ : state) {
        DrivePawns(p);
        Application::RunHeadless(1, 0.02f);  // one frame of one fixed step
    }
    state.counters["pairs"] = detail::PhysicsWorld::Get().BroadphasePairCount();
}
BENCHMARK(BM_FixedStep)->Unit(benchmark::kMillisecond);

double Milliseconds(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
}

// Building the tiles of a second planet far from the first, and the step that brings them into
// the world; the tiles are destroyed again outside the measured time.
void BM_BuildTilesThenStep(benchmark::State& state) {
    World();
    double build = 0, sync = 0, firstStep = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        const std::vector<GameObject*> tiles = BuildTiles({1000, 0, 0});
        build += Milliseconds(start);
        start = std::chrono::steady_clock::now();
        (void)Physics::Raycast({1000, 100, 0}, {0, -1, 0});  // brings the tiles into the world
        sync += Milliseconds(start);
        start = std::chrono::steady_clock::now();
        Application::RunHeadless(1, 0.02f);
        firstStep += Milliseconds(start);
        state.PauseTiming();
        for (GameObject* tile : tiles) Object::DestroyImmediate(tile);
        Application::RunHeadless(1, 0.02f);
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["build ms"] = build / n;
    state.counters["first step ms"] = firstStep / n;
    state.counters["sync ms"] = sync / n;
}
BENCHMARK(BM_BuildTilesThenStep)->Unit(benchmark::kMillisecond);

// Processor time of this thread, in milliseconds: steps on a busy machine are timed without the
// time other processes take.
double ThreadMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The physics step alone, right after the tiles of a second planet entered the world, against a
// later step in the same world (a frame may hold no fixed step or two, so the steps are taken
// directly). Making thousands of objects leaves the processor's caches cold, and the step after
// any such work pays for that, whatever it has to do; so the later step is timed twice: at once
// ("next step ms", "warm ratio") and after the caches were swept by touching a buffer larger than
// them ("next cold step ms", "ratio"), which shows what the new tiles themselves cost the step.
void BM_FirstStepAfterTiles(benchmark::State& state) {
    Planet& p = World();
    detail::PhysicsWorld& physics = detail::PhysicsWorld::Get();
    double ordinary = 0, cold = 0, first = 0;
    std::vector<char> sweep(std::size_t{64} << 20);
    for (auto _ : state) {
        state.PauseTiming();
        const std::vector<GameObject*> tiles = BuildTiles({1000, 0, 0});
        (void)Physics::Raycast({1000, 100, 0}, {0, -1, 0});  // brings the tiles into the world
        DrivePawns(p);
        state.ResumeTiming();
        double start = ThreadMilliseconds();
        physics.Step(0.02f);
        first += ThreadMilliseconds() - start;
        DrivePawns(p);
        start = ThreadMilliseconds();
        physics.Step(0.02f);
        ordinary += ThreadMilliseconds() - start;
        state.PauseTiming();
        for (std::size_t i = 0; i < sweep.size(); i += 64) ++sweep[i];
        benchmark::ClobberMemory();
        DrivePawns(p);
        state.ResumeTiming();
        start = ThreadMilliseconds();
        physics.Step(0.02f);
        cold += ThreadMilliseconds() - start;
        state.PauseTiming();
        for (GameObject* tile : tiles) Object::DestroyImmediate(tile);
        physics.Step(0.02f);
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["next step ms"] = ordinary / n;
    state.counters["next cold step ms"] = cold / n;
    state.counters["first step ms"] = first / n;
    state.counters["warm ratio"] = ordinary > 0 ? first / ordinary : 0;
    state.counters["ratio"] = cold > 0 ? first / cold : 0;
}
BENCHMARK(BM_FirstStepAfterTiles)->Unit(benchmark::kMillisecond);

// Removing colliders while many changes wait for the next step: 20,000 spheres are added (100
// on each of 200 objects), then each destroyed, before any step.
void BM_RemoveQueuedColliders(benchmark::State& state) {
    World();
    std::vector<GameObject*> holders;
    for (int i = 0; i < 200; ++i) {
        holders.push_back(GameObject::Create("spheres"));
        holders.back()->transform()->SetPosition({0, 200.0f + static_cast<float>(i), 0});
    }
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<SphereCollider*> spheres;
        for (int i = 0; i < 20000; ++i) spheres.push_back(holders[static_cast<std::size_t>(i % 200)]->AddComponent<SphereCollider>());
        state.ResumeTiming();
        for (SphereCollider* sphere : spheres) Object::DestroyImmediate(sphere);
        state.PauseTiming();
        Application::RunHeadless(1, 0.02f);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 20000);
    for (GameObject* holder : holders) Object::DestroyImmediate(holder);
}
BENCHMARK(BM_RemoveQueuedColliders)->Unit(benchmark::kMillisecond);

void BM_GroundSphereCasts1000(benchmark::State& state) {
    Planet& p = World();
    std::array<RaycastHit, 3> hits;
    const int mask = 1 << kGroundLayer;
    int found = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < p.castOrigins.size(); ++i)
            found += Physics::SphereCastNonAlloc(p.castOrigins[i], 0.5f, p.castDirections[i], hits, 1.1f, mask);
    }
    benchmark::DoNotOptimize(found);
    state.counters["hits/cast"] = static_cast<double>(found) / (1000.0 * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_GroundSphereCasts1000)->Unit(benchmark::kMillisecond);

void BM_OverlapSpheres1000(benchmark::State& state) {
    Planet& p = World();
    std::array<Collider*, 8> found{};
    int total = 0;
    for (auto _ : state) {
        for (const Vector3& c : p.overlapCentres) total += Physics::OverlapSphereNonAlloc(c, 0.8f, found);
    }
    benchmark::DoNotOptimize(total);
    state.counters["hits/query"] = static_cast<double>(total) / (1000.0 * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_OverlapSpheres1000)->Unit(benchmark::kMillisecond);

}  // namespace
