/*
 * Checks the path search in two settings: on small random graphs against a plain reference search,
 * and on a generated hex planet through lookups by point. PlainSearch and FindPath must agree
 * point by point, so the reference settles how ties are broken as well as which goals are reached.
 * The planet fixture builds a fresh planet before each test, and some tests then cut links, clear
 * tiles or destroy one to see what the lookups fall back to. ClosestByTransforms is the matching
 * reference for tile lookups.
 */
#include "HexPlanet.h"
#include "LevelTestSupport.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "world/level/PathNode.h"
#include "world/level/Pathfinding.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <limits>

using engine::Vector3;

namespace {

// Link costs and the start's estimate to the goal are squared, so they do not add up along a line:
// two unit steps cost 1 + 1 = 2, one step of length 2 costs 4. The estimate can exceed the real
// cost, so the path found need not be the cheapest and depends on the exact search order.
float SqrDistance(Vector3 a, Vector3 b) { return (a - b).SqrMagnitude(); }

// The search as written out plainly: insertion-ordered open and closed lists with linear scans.
std::vector<Vector3> PlainSearch(std::vector<PathNode>& nodes, int start, int end) {
    // Costs left by an earlier search must go first, since a node is taken up below only when its
    // new cost is under its stored g.
    for (PathNode& n : nodes) n.InitializeCost();
    std::vector<PathNode*> open{&nodes[static_cast<std::size_t>(start)]};
    std::vector<PathNode*> closed;
    PathNode* endNode = &nodes[static_cast<std::size_t>(end)];
    PathNode* startNode = open[0];
    startNode->g = 0;
    startNode->h = startNode->f = SqrDistance(startNode->position, endNode->position);
    PathNode* best = startNode;
    PathNode* result = nullptr;
    while (!open.empty()) {
        // Ties on f depend on this scan: open[0] stays unless another is strictly lower; otherwise
        // the last inserted of the tied nodes wins. For f values 5, 3, 3 it picks index 2, for 3,
        // 5, 3 index 0. With a single open node the loop does not run.
        PathNode* current = open[0];
        for (std::size_t i = open.size() - 1; i >= 1; --i)
            if (open[i]->f < current->f) current = open[i];
        // The goal counts once it is picked, not when first seen, so a cheaper link found in
        // between can still replace its origin.
        if (current == endNode) {
            result = endNode;
            break;
        }
        // Erasing in place keeps the rest in insertion order, on which the tie rule above depends.
        open.erase(std::find(open.begin(), open.end(), current));
        // Strictly lower, so among expanded nodes with equal f the earliest stays the fallback for
        // an unreachable goal.
        if (current->f < best->f) best = current;
        closed.push_back(current);
        for (int index : current->neighbourNodeIndexes) {
            PathNode* n = &nodes[static_cast<std::size_t>(index)];
            // A closed node is not reopened even if a cheaper way to it turns up. This also drops
            // a link from a node to itself, as current was closed just before.
            if (std::find(closed.begin(), closed.end(), n) != closed.end()) continue;
            const float cost = current->g + SqrDistance(current->position, n->position);
            // An equal cost keeps the earlier origin, so a repeated link changes nothing. An open
            // node whose cost drops keeps its place in the list.
            if (cost < n->g) {
                n->CalculateCost(cost, current, *endNode);
                if (std::find(open.begin(), open.end(), n) == open.end()) open.push_back(n);
            }
        }
    }
    if (!result) result = best;
    std::vector<Vector3> path;
    for (PathNode* n = result; n; n = n->originNode) path.push_back(n->position);
    std::reverse(path.begin(), path.end());
    return path;
}

class PathfindingTest : public worldtest::WorldTest {};

TEST_F(PathfindingTest, FollowsTheSpecifiedSearchOrderOnGraphsFullOfTies) {
    // Nodes on a small integer lattice give many equal costs and f values; random links (one
    // way or both) give dead ends, detours and unreachable goals.
    engine::Random::InitState(7);
    // The fixed seed repeats the same graphs on each run, so the graph number in a failure message
    // is enough to find the case again.
    for (int graph = 0; graph < 40; ++graph) {
        Pathfinding pathfinding;
        // Range excludes its upper bound, as its use for node indexes below needs, so 30 to 59
        // nodes share 5 x 5 = 25 positions. Some must coincide, and links between those cost 0.
        const int count = 30 + engine::Random::Range(0, 30);
        for (int i = 0; i < count; ++i) {
            PathNode node;
            node.index = i;
            node.position = Vector3{static_cast<float>(engine::Random::Range(0, 5)), 0,
                                    static_cast<float>(engine::Random::Range(0, 5))};
            pathfinding.pathNodes.push_back(node);
        }
        // Links are drawn once all nodes exist: up to four from each, self links and duplicates
        // included.
        for (PathNode& node : pathfinding.pathNodes)
            for (int k = engine::Random::Range(0, 5); k > 0; --k) node.neighbourNodeIndexes.push_back(engine::Random::Range(0, count));
        for (int search = 0; search < 10; ++search) {
            const int start = engine::Random::Range(0, count);
            const int end = engine::Random::Range(0, count);
            // PlainSearch writes its costs into the nodes it is given, so it gets a copy.
            std::vector<PathNode> copy = pathfinding.pathNodes;
            const std::vector<Vector3> expected = PlainSearch(copy, start, end);
            const auto found = pathfinding.FindPath(&pathfinding.pathNodes[static_cast<std::size_t>(start)],
                                                    &pathfinding.pathNodes[static_cast<std::size_t>(end)]);
            ASSERT_TRUE(found.has_value());
            ASSERT_EQ(*found, expected) << "graph " << graph << " from " << start << " to " << end;
        }
    }
}

TEST_F(PathfindingTest, EdgeCasesOfTheSearch) {
    Pathfinding pathfinding;
    for (int i = 0; i < 3; ++i) {
        PathNode node;
        node.index = i;
        node.position = Vector3{static_cast<float>(i), 0, 0};
        pathfinding.pathNodes.push_back(node);
    }
    // Node 2 has no link to it. From node 0 the start has f = 4 and node 1 has f = 1 + 1 = 2, so
    // the search for node 2 falls back to node 1.
    pathfinding.pathNodes[0].neighbourNodeIndexes = {1};
    // Taken after the last push_back, since growth of the vector would leave the pointer dangling.
    PathNode* n = pathfinding.pathNodes.data();

    // A node to itself: one point.
    EXPECT_EQ(pathfinding.FindPath(&n[1], &n[1]), std::vector<Vector3>{n[1].position});
    // No node: null.
    EXPECT_FALSE(pathfinding.FindPath(nullptr, &n[1]).has_value());
    EXPECT_FALSE(pathfinding.FindPath(&n[1], nullptr).has_value());
    // Unreachable: the path to the expanded node with the lowest f.
    EXPECT_EQ(pathfinding.FindPath(&n[0], &n[2]), (std::vector<Vector3>{n[0].position, n[1].position}));
}

class PlanetPathTest : public worldtest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The limits in the tests below (node count, distance from the centre, link length) are
        // tuned to these arguments and must change with them.
        planet = worldtest::BuildHexPlanet(2, 6, 600, 2.0f);
    }
    Pathfinding& Paths() { return planet.level->pathfinding; }

    worldtest::HexPlanet planet;
};

TEST_F(PlanetPathTest, NodesLieOnTheGroundTilesAndLinkToCloseNodes) {
    const auto& nodes = Paths().PathNodes();
    ASSERT_GT(nodes.size(), 500u);
    for (const PathNode& node : nodes) {
        ASSERT_TRUE(node.groundTile);
        const auto& onTile = node.groundTile->PathNodeIndexes();
        // Node and tile must refer to each other: the node names its tile, and the tile lists the
        // node's index.
        EXPECT_NE(std::find(onTile.begin(), onTile.end(), node.index), onTile.end());
        EXPECT_NEAR(node.position.Magnitude(), 6.0f, 0.6f);
        EXPECT_FALSE(node.neighbourNodeIndexes.empty());
        for (int other : node.neighbourNodeIndexes) {
            EXPECT_NE(other, node.index);
            EXPECT_LT(SqrDistance(node.position, nodes[static_cast<std::size_t>(other)].position), 4.5f);
        }
    }
}

TEST_F(PlanetPathTest, APathCrossesThePlanetAndStopsShortWhereTheGraphIsCut) {
    // Both points hover above the surface, so the search has to snap them to their closest nodes
    // first.
    const Vector3 north{0, 7, 0};
    const Vector3 south{0, -7, 0};
    const PathNode* goal = Paths().GetClosestNode(south);
    ASSERT_NE(goal, nullptr);
    const auto path = Paths().FindPath(north, south);
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(path->front(), Paths().GetClosestNode(north)->position);
    EXPECT_EQ(path->back(), goal->position);
    for (std::size_t i = 1; i < path->size(); ++i) EXPECT_LE(SqrDistance((*path)[i - 1], (*path)[i]), 4.0f + 1e-3f);

    // Cut every link across the equator: the search ends at the node of the north half that
    // came closest to the goal.
    for (PathNode& node : Paths().pathNodes)
        std::erase_if(node.neighbourNodeIndexes, [&](int other) {
            // A node at y = 0 counts as south. Filtering every node's own list removes a crossing
            // link in both directions.
            return (node.position.y > 0) != (Paths().pathNodes[static_cast<std::size_t>(other)].position.y > 0);
        });
    const auto cut = Paths().FindPath(north, south);
    ASSERT_TRUE(cut.has_value());
    EXPECT_GT(cut->back().y, 0);
    // Ending low in the north shows that the search went up to the cut instead of stopping near
    // its start.
    EXPECT_LT(cut->back().y, 1.5f);
}

TEST_F(PlanetPathTest, APointOverATileWithoutNodesIsServedByItsClosestNeighbourWithNodes) {
    GroundTile* tile = Paths().GetClosestGroundTile(Vector3{0, 7, 0});
    ASSERT_NE(tile, nullptr);
    // Straight above the tile, so the tile stays the closest one after its nodes are cleared and
    // the lookup has to move on to a neighbour.
    const Vector3 above = tile->transform()->Position() * 1.1f;
    tile->ClearPathNodes();
    const GroundTile* neighbour = tile->GetClosestNeighbour(above);
    ASSERT_NE(neighbour, nullptr);
    const PathNode* node = Paths().GetClosestNode(above);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->groundTile.Get(), neighbour);

    // With no nodes anywhere around, there is no node and no path.
    for (const auto& t : planet.level->groundTiles) t->ClearPathNodes();
    EXPECT_EQ(Paths().GetClosestNode(above), nullptr);
    EXPECT_FALSE(Paths().FindPath(above, -above).has_value());
}

}  // namespace

namespace {

// The closest tile as the tiles' own transforms say, over all tiles in order.
GroundTile* ClosestByTransforms(const Level& level, Vector3 point) {
    GroundTile* closest = nullptr;
    // Starting at infinity lets the first live tile win whatever its distance; with no live tile
    // the result is null. On equal distances the earlier tile stays.
    float closestSqr = std::numeric_limits<float>::infinity();
    for (const auto& tile : level.groundTiles)
        if (tile && SqrDistance(tile->transform()->Position(), point) < closestSqr) {
            closestSqr = SqrDistance(tile->transform()->Position(), point);
            closest = tile.Get();
        }
    return closest;
}

TEST_F(PlanetPathTest, TheClosestTileFollowsThePlanetWhenItMovesAndSkipsTilesThatAreGone) {
    const Vector3 points[] = {{0, 7, 0}, {3, -5, 2}, {-6, 1, 1}};
    for (const Vector3 point : points) EXPECT_EQ(Paths().GetClosestGroundTile(point), ClosestByTransforms(*planet.level, point));
    // The planet is moved and turned: the tiles go with it.
    planet.planet->transform()->SetPositionAndRotation({4, 0, 0}, engine::Quaternion::Euler(0, 90, 30));
    for (const Vector3 point : points) EXPECT_EQ(Paths().GetClosestGroundTile(point), ClosestByTransforms(*planet.level, point));
    // The closest tile destroyed: the next closest answers.
    GroundTile* gone = Paths().GetClosestGroundTile(points[0]);
    // Destroyed at once with no frame run, so the next lookup already has to skip it.
    engine::Object::DestroyImmediate(gone->gameObject());
    GroundTile* next = Paths().GetClosestGroundTile(points[0]);
    EXPECT_NE(next, nullptr);
    EXPECT_EQ(next, ClosestByTransforms(*planet.level, points[0]));
}

}  // namespace
