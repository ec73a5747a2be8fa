#pragma once
// One node of a level's surface path graph: its position on the surface, the tile it lies on and
// the nodes reachable from it in one step (authored, baked with the level template), plus the
// scratch fields of a search (reset at the start of every search).

#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"
#include "engine/math/Vector3.h"

#include <limits>
#include <span>
#include <vector>

namespace engine {
class Transform;
}
class GroundTile;

struct PathNode {
    static constexpr float MAX_COST = std::numeric_limits<float>::max();

    engine::Vector3 position;
    engine::Ref<GroundTile> groundTile;
    std::vector<int> neighbourNodeIndexes;
    // Search scratch.
    PathNode* originNode = nullptr;
    float g = MAX_COST;  // cost from the start: sum of squared step lengths
    float h = 0;         // squared straight-line distance to the goal; 0 until computed
    float f = MAX_COST;  // g + h
    int index = 0;
    // Generation only.
    engine::Ref<engine::Transform> groundTileTransform;
    engine::Vector3 localPosition;  // in the tile's local space, y = 0

    PathNode() = default;
    // Stores the values; with a tile, keeps its transform and the node's local position on it and
    // adds the node's index to the tile.
    PathNode(int nodeIndex, engine::Vector3 nodePosition, GroundTile* tile);

    // Links to the candidates on this tile and its neighbours whose position, seen in this tile's
    // local horizontal plane, lies within the range (squared) of this node's local position.
    void UpdateNeighbours(std::span<const PathNode> pathNodes, float neighbourNodeRangeSqr);
    void InitializeCost();
    void CalculateCost(float cost, PathNode* origin, const PathNode& endNode);

    static constexpr auto Fields() {
        using engine::Field;
        return engine::FieldList(Field("position", &PathNode::position), Field("groundTile", &PathNode::groundTile),
                                 Field("neighbourNodeIndexes", &PathNode::neighbourNodeIndexes),
                                 Field("index", &PathNode::index));
    }
};
