/*
 * Builds a path node on its tile, links it to nearby nodes and keeps its search costs. Every node
 * must exist before links are made, since candidates are found through the indexes the constructor
 * adds to the tiles.
 */
#include "world/level/PathNode.h"

#include "engine/core/Transform.h"
#include "world/level/GroundTile.h"

#include <algorithm>

PathNode::PathNode(int nodeIndex, engine::Vector3 nodePosition, GroundTile* tile)
    : position(nodePosition), groundTile(tile), index(nodeIndex) {
    if (!tile) return;
    groundTileTransform = engine::Ref<engine::Transform>(tile->transform());
    localPosition = tile->transform()->InverseTransformPoint(position);
    localPosition.y = 0;
    tile->AddPathNode(index);
}

void PathNode::UpdateNeighbours(std::span<const PathNode> pathNodes, float neighbourNodeRangeSqr) {
    neighbourNodeIndexes.clear();
    GroundTile* tile = groundTile.Get();
    if (!tile) return;
    std::vector<int> candidates = tile->PathNodeIndexes();
    for (const auto& neighbour : tile->NeighbourGroundTiles())
        if (const GroundTile* other = neighbour.Get())
            candidates.insert(candidates.end(), other->PathNodeIndexes().begin(), other->PathNodeIndexes().end());
    // Without this the node would link to itself, at distance 0.
    if (const auto own = std::find(candidates.begin(), candidates.end(), index); own != candidates.end())
        candidates.erase(own);

    const engine::Transform* frame = groundTileTransform ? groundTileTransform.Get() : tile->transform();
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
        const int candidate = *it;
        if (candidate < 0 || static_cast<std::size_t>(candidate) >= pathNodes.size()) continue;
        engine::Vector3 local = frame->InverseTransformPoint(pathNodes[static_cast<std::size_t>(candidate)].position);
        local.y = 0;
        // The limit is inclusive: with a range of 3 (squared 9), an offset of 2 and 2 gives 8 and
        // links, while 3 and 1 gives 10 and does not.
        if ((local - localPosition).SqrMagnitude() <= neighbourNodeRangeSqr) neighbourNodeIndexes.push_back(candidate);
    }
}

void PathNode::InitializeCost() {
    originNode = nullptr;
    g = MAX_COST;
    h = 0;
    f = MAX_COST;
}

void PathNode::CalculateCost(float cost, PathNode* origin, const PathNode& endNode) {
    originNode = origin;
    g = cost;
    // The goal is fixed during a search, so h is worked out once; InitializeCost sets it back to 0
    // for the next goal.
    if (h == 0) h = (position - endNode.position).SqrMagnitude();
    f = h + g;
}
