/*
 * Builds a graph of surface nodes by casting spheres at a planet from many directions, then
 * answers path queries with a best-first search over it. Initialize has to run first, because
 * generation and the tile lookup use the planet and tiles it stores. A query turns each point or
 * pawn into a node near it and hands both nodes to the last FindPath. Searches keep their scratch
 * values in the shared nodes, heap and state arrays, so one must finish before the next begins.
 */
#include "world/level/Pathfinding.h"

#include "core/assets/AssetManager.h"
#include "engine/core/Debug.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "foundation/MathExtGeometry.h"
#include "world/level/GroundTile.h"
#include "world/level/Level.h"
#include "world/level/Planet.h"
#include "world/pawns/Pawn.h"
#include "world/pawns/PawnMovement.h"

#include <algorithm>
#include <limits>

namespace {

// A node is NEW until first reached, OPEN while it waits and CLOSED once expanded; a closed node
// is not reopened in the same search.
constexpr std::uint8_t NEW = 0;
constexpr std::uint8_t OPEN = 1;
constexpr std::uint8_t CLOSED = 2;

// Squared lengths also serve as step costs, which favours short steps: two of 3 cost 18, one of 6
// costs 36.
float SqrDistance(engine::Vector3 a, engine::Vector3 b) { return (a - b).SqrMagnitude(); }

}  // namespace

void Pathfinding::Initialize(Level* owner, bool force) {
    if (initialized && !force) return;
    level = engine::Ref<::Level>(owner);
    planet = engine::Ref<::Planet>(owner ? owner->Planet() : nullptr);
    groundTiles = owner ? owner->GroundTiles() : std::vector<engine::Ref<GroundTile>>{};
    // A new tile list of the same length would pass the size check in GetClosestGroundTile, so the
    // old positions must go here.
    tilePositions.clear();
    initialized = true;
}

void Pathfinding::GenerateNodes() {
    std::int32_t ground = 0;
    // With no asset manager the mask stays 0, every hit is then rejected and the graph ends up
    // empty.
    if (const AssetManager* manager = AssetManager::I(); manager && manager->Assets()) ground = manager->Assets()->Layers().ground;
    GenerateNodes(ground);
}

void Pathfinding::GenerateNodes(std::int32_t groundLayerMask) {
    const ::Planet* body = planet.Get();
    if (!body) {
        engine::Debug::LogError("Path nodes need a level with a planet");
        return;
    }
    // The PathNode constructor adds indexes to the tiles, so those of the previous graph have to
    // be removed first.
    for (const auto& tile : groundTiles)
        if (GroundTile* t = tile.Get()) t->ClearPathNodes();

    std::vector<PathNode> nodes;
    const engine::Vector3 centre = body->transform()->Position();
    for (const engine::Vector3 direction : MathExt::FibonacciSphere(std::max(pathNodeCount, 0))) {
        const engine::Vector3 origin = centre + direction * (2 * body->Radius());
        const engine::Vector3 towardCentre = -body->GetDirection(origin);
        engine::RaycastHit hit;
        // The cast takes in all layers, so whatever covers the ground is hit first and that
        // direction yields no node.
        if (!engine::Physics::SphereCast(origin, pathNodeRadius, towardCentre.Normalized(), hit, towardCentre.Magnitude(),
                                         engine::Physics::AllLayers, engine::QueryTriggerInteraction::Ignore))
            continue;
        engine::Collider* collider = hit.collider.Get();
        if (!collider) continue;
        const int layer = collider->gameObject()->Layer();
        if ((groundLayerMask & (1 << layer)) == 0) continue;
        GroundTile* tile = collider->gameObject()->GetComponentInParent<GroundTile>(true);
        if (!tile) continue;
        // The index is the node's slot in the array, not the number of the direction: if only
        // directions 0 and 2 hit ground, their nodes get 0 and 1.
        nodes.emplace_back(static_cast<int>(nodes.size()), hit.point, tile);
    }
    pathNodes = std::move(nodes);
    const float rangeSqr = neighbourNodeRange * neighbourNodeRange;
    for (PathNode& node : pathNodes) node.UpdateNeighbours(pathNodes, rangeSqr);
}

void Pathfinding::ReadTilePositions() const {
    tilePositions.clear();
    tilePositions.reserve(groundTiles.size());
    for (const auto& ref : groundTiles) {
        const GroundTile* tile = ref.Get();
        // A missing tile still gets an entry, which keeps positions and tiles on the same indexes.
        tilePositions.push_back(tile ? tile->transform()->Position() : engine::Vector3::Zero());
    }
    if (const ::Planet* body = planet.Get()) {
        tilesPlanetPosition = body->transform()->Position();
        tilesPlanetRotation = body->transform()->Rotation();
    }
}

GroundTile* Pathfinding::GetClosestGroundTile(engine::Vector3 point) const {
    if (const ::Planet* body = planet.Get()) {
        const engine::Transform* at = body->transform();
        // The positions are in world space, so they are stale as soon as the planet moves or
        // turns.
        if (!tilePositions.empty() && (at->Position() != tilesPlanetPosition || at->Rotation() != tilesPlanetRotation))
            tilePositions.clear();
    }
    if (tilePositions.size() != groundTiles.size()) ReadTilePositions();
    std::size_t closestIndex = groundTiles.size();
    float closestSqrCached = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < tilePositions.size(); ++i) {
        const float sqr = SqrDistance(tilePositions[i], point);
        if (sqr < closestSqrCached) {
            closestSqrCached = sqr;
            closestIndex = i;
        }
    }
    // A live winner is the answer; when it is gone (the level unloading), the scan below skips
    // the tiles that are gone.
    if (closestIndex < groundTiles.size())
        if (GroundTile* tile = groundTiles[closestIndex].Get()) return tile;
    GroundTile* closest = nullptr;
    float closestSqr = std::numeric_limits<float>::infinity();
    for (const auto& ref : groundTiles) {
        GroundTile* tile = ref.Get();
        if (!tile) continue;
        const float sqr = SqrDistance(tile->transform()->Position(), point);
        if (sqr < closestSqr) {
            closestSqr = sqr;
            closest = tile;
        }
    }
    return closest;
}

PathNode* Pathfinding::GetClosestNode(engine::Vector3 point) {
    GroundTile* tile = GetClosestGroundTile(point);
    return tile ? tile->GetClosestPathNode(point, pathNodes) : nullptr;
}

std::optional<std::vector<engine::Vector3>> Pathfinding::FindPath(engine::Vector3 startPoint, engine::Vector3 endPoint) {
    return FindPath(GetClosestNode(startPoint), GetClosestNode(endPoint));
}

std::optional<std::vector<engine::Vector3>> Pathfinding::FindPath(const Pawn* startPawn, const Pawn* endPawn) {
    const auto nodeOf = [this](const Pawn* pawn) -> PathNode* {
        if (!pawn) return nullptr;
        const engine::Vector3 position = pawn->transform()->Position();
        // A pawn that already knows its tile saves the scan over all tiles.
        if (const PawnMovement* movement = pawn->Movement(); movement && movement->GroundTileFound())
            if (const GroundTile* tile = movement->GetGroundTile()) return tile->GetClosestPathNode(position, pathNodes);
        return GetClosestNode(position);
    };
    return FindPath(nodeOf(startPawn), nodeOf(endPawn));
}

// Gives no value for a null or foreign node. Otherwise the path has at least one point, and when
// the goal can't be reached it leads to the best node expanded instead.
std::optional<std::vector<engine::Vector3>> Pathfinding::FindPath(PathNode* startNode, PathNode* endNode) {
    if (!startNode || !endNode) return std::nullopt;
    const auto count = pathNodes.size();
    const auto inGraph = [&](const PathNode* node) {
        return node >= pathNodes.data() && node < pathNodes.data() + count;
    };
    if (!inGraph(startNode) || !inGraph(endNode)) {
        engine::Debug::LogError("A path search was given a node of another graph");
        return std::nullopt;
    }

    // A first search or a replaced node array needs a full reset, since the list of opened nodes
    // says nothing about the new array.
    if (scratchNodes != pathNodes.data() || scratchCount != count || state.size() != count) {
        for (PathNode& node : pathNodes) node.InitializeCost();
        state.assign(count, NEW);
        openOrder.assign(count, 0);
        scratchNodes = pathNodes.data();
        scratchCount = count;
    } else {
        // Only the nodes the last search opened have scratch values to reset.
        for (const int index : openedInOrder) {
            const auto slot = static_cast<std::size_t>(index);
            pathNodes[slot].InitializeCost();
            state[slot] = NEW;
            openOrder[slot] = 0;
        }
    }
    heap.clear();
    openedInOrder.clear();
    std::size_t oldest = 0;  // first entry of openedInOrder that may still be open
    std::uint32_t opened = 0;

    // The heap's top is the lowest f, the latest opened of equals.
    const auto later = [](const OpenEntry& a, const OpenEntry& b) { return a.f > b.f || (a.f == b.f && a.order < b.order); };
    const auto open = [&](int index) {
        state[static_cast<std::size_t>(index)] = OPEN;
        openOrder[static_cast<std::size_t>(index)] = opened++;
        openedInOrder.push_back(index);
    };
    const auto push = [&](int index) {
        // A node whose cost drops is pushed again rather than moved within the heap; its older
        // entry no longer matches f and is dropped when it reaches the top.
        heap.push_back({pathNodes[static_cast<std::size_t>(index)].f, openOrder[static_cast<std::size_t>(index)], index});
        std::push_heap(heap.begin(), heap.end(), later);
    };

    const int startIndex = static_cast<int>(startNode - pathNodes.data());
    startNode->g = 0;
    startNode->h = startNode->f = SqrDistance(startNode->position, endNode->position);
    PathNode* best = startNode;
    PathNode* result = nullptr;
    open(startIndex);
    push(startIndex);

    while (!heap.empty()) {
        // Drop entries of nodes no longer open, or whose f has been lowered since.
        const OpenEntry top = heap.front();
        const PathNode& topNode = pathNodes[static_cast<std::size_t>(top.node)];
        if (state[static_cast<std::size_t>(top.node)] != OPEN || top.f != topNode.f) {
            std::pop_heap(heap.begin(), heap.end(), later);
            heap.pop_back();
            continue;
        }
        // The node open longest wins every tie it takes part in.
        while (state[static_cast<std::size_t>(openedInOrder[oldest])] != OPEN) ++oldest;
        int currentIndex = top.node;
        const int oldestIndex = openedInOrder[oldest];
        // If nodes opened 1st, 2nd and 3rd all have f 9, the heap offers the 3rd and this picks
        // the 1st. If the 1st has f 12, the 3rd stays.
        if (oldestIndex != currentIndex && pathNodes[static_cast<std::size_t>(oldestIndex)].f == topNode.f)
            currentIndex = oldestIndex;
        PathNode& current = pathNodes[static_cast<std::size_t>(currentIndex)];
        if (&current == endNode) {
            result = endNode;
            break;
        }
        state[static_cast<std::size_t>(currentIndex)] = CLOSED;
        // Remembers the expanded node with the lowest f as the fallback goal; on a tie the earlier
        // one stays. From a start with f 100, a node with g 4 and h 64 takes over at 68.
        if (current.f < best->f) best = &current;

        for (const int neighbourIndex : current.neighbourNodeIndexes) {
            if (neighbourIndex < 0 || static_cast<std::size_t>(neighbourIndex) >= count) continue;
            const auto slot = static_cast<std::size_t>(neighbourIndex);
            if (state[slot] == CLOSED) continue;
            PathNode& neighbour = pathNodes[slot];
            const float cost = current.g + SqrDistance(current.position, neighbour.position);
            // An unreached node has g at MAX_COST, so its first finite cost passes; later only a
            // cheaper route replaces its origin.
            if (cost < neighbour.g) {
                neighbour.CalculateCost(cost, &current, *endNode);
                if (state[slot] != OPEN) open(neighbourIndex);
                push(neighbourIndex);
            }
        }
    }
    if (!result) result = best;

    std::vector<engine::Vector3> path;
    // The start node has no origin, which ends the walk; the points come out goal first and are
    // then reversed.
    for (const PathNode* node = result; node; node = node->originNode) path.push_back(node->position);
    std::reverse(path.begin(), path.end());
    return path;
}
