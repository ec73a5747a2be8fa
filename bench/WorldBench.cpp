// The world's hot paths: a path search across a hex-sphere planet like the first planet, beside
// Boost Graph's A* on the same node graph with the same costs (squared step lengths) and the same
// heuristic (squared distance to the goal); and one frame of the level hub driving 500 elements.

#include "../tests/game/world/level/HexPlanet.h"

#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "world/level/ILevelElement.h"
#include "world/level/Level.h"
#include "world/level/WorldTypes.h"

#include <benchmark/benchmark.h>
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/astar_search.hpp>

#include <vector>

using engine::Vector3;

namespace {

// The first planet's scale: 2562 tiles, 8000 sample directions, links up to 2 units.
struct PlanetGraph {
    PlanetGraph() {
        engine::Application::Shutdown();
        RegisterWorldTypes();
        planet = worldtest::BuildHexPlanet(4, 20, 8000, 2.0f);
        Pathfinding& paths = planet.level->pathfinding;
        // The two query points lie on opposite sides of the origin along the y axis, so the search
        // has to go round the planet instead of taking a short hop.
        start = paths.GetClosestNode(Vector3{0, 25, 0});
        end = paths.GetClosestNode(Vector3{0, -25, 0});
    }
    worldtest::HexPlanet planet;
    // Borrowed from the level's pathfinding; the Boost benchmark dereferences both, so each must
    // have been found.
    PathNode* start = nullptr;
    PathNode* end = nullptr;
};

PlanetGraph& Graph() {
    // Built on the first call and then shared by both path searches, so they run on identical
    // nodes and the build stays outside their timed loops.
    static PlanetGraph graph;
    return graph;
}

// Squared lengths don't add up along a path: two steps of 1 unit in a line cost 1 + 1 = 2, while
// the squared distance over both is 4. As a heuristic this can overestimate the remaining cost, so
// the path found need not be the cheapest.
float SqrDistance(Vector3 a, Vector3 b) { return (a - b).SqrMagnitude(); }

void FindPathAcrossThePlanet(benchmark::State& state) {
    PlanetGraph& graph = Graph();
    Pathfinding& paths = graph.planet.level->pathfinding;
    std::size_t points = 0;
    for (auto _ : state) {
        auto path = paths.FindPath(graph.start, graph.end);
        // A null result counts as 0 points; the counter keeps the value of the last iteration.
        points = path ? path->size() : 0;
        benchmark::DoNotOptimize(path);
    }
    state.counters["nodes"] = static_cast<double>(paths.PathNodes().size());
    state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(FindPathAcrossThePlanet)->Unit(benchmark::kMicrosecond);

using BoostGraph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                                         boost::property<boost::edge_weight_t, float>>;
using Vertex = boost::graph_traits<BoostGraph>::vertex_descriptor;

// Carries no data; it is thrown only to leave astar_search early, which has no return value for
// stopping.
struct GoalFound {};

class StopAtGoal : public boost::default_astar_visitor {
public:
    explicit StopAtGoal(Vertex goalVertex) : goal(goalVertex) {}
    // Runs when a vertex is taken off the queue, by which time the goal's predecessor chain is
    // already recorded.
    void examine_vertex(Vertex v, const BoostGraph&) const {
        if (v == goal) throw GoalFound{};
    }

private:
    Vertex goal;
};

class SquaredDistanceToGoal : public boost::astar_heuristic<BoostGraph, float> {
public:
    SquaredDistanceToGoal(const std::vector<PathNode>& graphNodes, Vector3 goalPosition)
        : nodes(&graphNodes), goal(goalPosition) {}
    float operator()(Vertex v) const { return SqrDistance((*nodes)[v].position, goal); }

private:
    // Not owned: the node vector must outlive the search. Vertex v is used directly as a position
    // in it.
    const std::vector<PathNode>* nodes;
    Vector3 goal;
};

void BoostAstarAcrossThePlanet(benchmark::State& state) {
    PlanetGraph& graph = Graph();
    const std::vector<PathNode>& nodes = graph.planet.level->pathfinding.PathNodes();
    BoostGraph g(nodes.size());
    // Links become one-way edges as listed, so a two-way link needs both nodes to name each other.
    // Each node's index must equal its place in the vector, because the heuristic and the path
    // walk look nodes up by vertex number.
    for (const PathNode& node : nodes)
        for (int other : node.neighbourNodeIndexes)
            boost::add_edge(static_cast<Vertex>(node.index), static_cast<Vertex>(other),
                            SqrDistance(node.position, nodes[static_cast<std::size_t>(other)].position), g);
    const auto startVertex = static_cast<Vertex>(graph.start->index);
    const auto goalVertex = static_cast<Vertex>(graph.end->index);
    // Reused between iterations; astar_search resets every vertex, making it its own predecessor,
    // before it starts.
    std::vector<Vertex> predecessors(nodes.size());
    std::vector<float> distances(nodes.size());
    std::size_t points = 0;
    for (auto _ : state) {
        try {
            boost::astar_search(g, startVertex, SquaredDistanceToGoal(nodes, graph.end->position),
                                boost::predecessor_map(predecessors.data()).distance_map(distances.data()).visitor(StopAtGoal(goalVertex)));
        } catch (const GoalFound&) {
        }
        std::vector<Vector3> path;
        // Walks from the goal back to the start, so the points come out in reverse: with
        // predecessors 12 to 9 to 5 and start 5, it stores 12, 9, 5 and counts 3. An unreached
        // goal is its own predecessor, which ends the loop with 1 point.
        for (Vertex v = goalVertex;; v = predecessors[v]) {
            path.push_back(nodes[v].position);
            if (v == startVertex || predecessors[v] == v) break;
        }
        points = path.size();
        benchmark::DoNotOptimize(path);
    }
    state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BoostAstarAcrossThePlanet)->Unit(benchmark::kMicrosecond);

// An element that does a little work in each of its calls.
class BenchElement : public engine::Behaviour, public ILevelElement {
public:
    int order = 0;
    Level* level = nullptr;
    bool initialized = false;
    // With one fixed step and a frame of 1/60 s each, a frame adds (1 - 0.5 + 0.25) / 60 = 0.0125.
    float total = 0;

    bool Initialized() const override { return initialized; }
    int ExecutionOrder() const override { return order; }
    engine::GameObject* SceneObject() const override { return gameObject(); }
    void OnEnable() override {
        // Until Initialize has run, level is null, so an earlier enable must not reach it.
        if (initialized) level->ToggleLevelElement(this, true);
    }
    void OnDisable() override {
        if (initialized) level->ToggleLevelElement(this, false);
    }
    void Initialize(Level* owner) override {
        level = owner;
        initialized = true;
    }
    void OnUpdate(float deltaTime) override { total += deltaTime; }
    void OnLateUpdate(float deltaTime) override { total -= deltaTime * 0.5f; }
    void OnFixedUpdate(float fixedDeltaTime) override { total += fixedDeltaTime * 0.25f; }
};

// A whole frame (one fixed step, update, late update) of a scene that holds only the level and
// its 500 elements, one in five of them pawn-ordered.
void LevelFrameWith500Elements(benchmark::State& state) {
    engine::Application::Shutdown();
    RegisterWorldTypes();
    // Equal to the frame length passed to RunHeadless below, which gives one fixed step per frame.
    engine::Time::SetFixedDeltaTime(1.0f / 60.0f);
    engine::GameObject* root = engine::GameObject::Create("Level");
    auto* level = root->AddComponent<Level>();
    for (int i = 0; i < 500; ++i) {
        engine::GameObject* go = engine::GameObject::Create("Element", root->transform());
        // Indices 0, 5, ... 495 get order 1, which is 100 elements; the other 400 get 0. It is set
        // before the level initializes, so the level can't read a stale order.
        go->AddComponent<BenchElement>()->order = i % 5 == 0 ? 1 : 0;
        level->levelElementObjects.emplace_back(go);
    }
    level->Initialize(0, nullptr, true);
    // Two untimed frames keep first-frame work out of the measurement.
    engine::Application::RunHeadless(2, 1.0f / 60.0f);
    for (auto _ : state) engine::Application::RunHeadless(1, 1.0f / 60.0f);
    // Asks the level for its own count, and must do so before Shutdown ends the scene.
    state.counters["elements"] = static_cast<double>(level->LevelElements().size());
    engine::Application::Shutdown();
}
BENCHMARK(LevelFrameWith500Elements)->Unit(benchmark::kMicrosecond);

}  // namespace
