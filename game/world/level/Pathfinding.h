#pragma once
// The level's surface path graph (held inline by the level) and its A* search. The nodes are
// baked with the level template (GenerateNodes, an authoring step the game never runs); at run
// time a search finds the nodes closest to two points and returns the node positions between.
//
// The search's costs and heuristic are squared distances. It expands, of the open nodes with the
// lowest f, the one that has been open longest when it is among them, else the one opened last;
// an unreachable goal gives the path to the expanded node with the lowest f. Searches share the
// nodes' scratch fields: one at a time, main thread only. A search resets only the nodes the one
// before it opened (all of them after the node array changed), so its cost follows the nodes it
// visits, not the size of the graph.
//
// Tiles never move on their planet: their positions are read once and kept (read again when the
// planet itself has moved or turned), so the closest-tile scan runs over a packed array.

#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "world/level/PathNode.h"

#include <cstdint>
#include <optional>
#include <vector>

class GroundTile;
class Level;
class Pawn;
class Planet;

class Pathfinding {
public:
    std::vector<PathNode> pathNodes;
    int pathNodeCount = 8000;       // sample directions used by generation
    float pathNodeRadius = 0.3f;    // radius of the sphere cast that places a node
    float neighbourNodeRange = 2;   // largest distance between linked nodes
    bool showPathfindingNodes = false;
    bool showNodeNeighbours = false;

    const std::vector<PathNode>& PathNodes() const { return pathNodes; }
    float PathNodeRadius() const { return pathNodeRadius; }
    bool ShowNodes() const { return showPathfindingNodes; }
    bool ShowNodeNeighbours() const { return showNodeNeighbours; }
    bool IsInitialized() const { return initialized; }

    // Takes the level, its planet and its tiles; once, unless forced.
    void Initialize(Level* level, bool force);
    // Authoring: rebuilds the nodes and every tile's node indexes by sphere casts toward the
    // planet's centre from evenly spread directions, then links them. `groundLayerMask` is the
    // asset data's ground mask (casts that hit anything else place no node).
    void GenerateNodes(std::int32_t groundLayerMask);
    // The asset data's ground mask.
    void GenerateNodes();

    // The route between the nodes closest to the two points; null (nullopt) when either has no
    // node.
    std::optional<std::vector<engine::Vector3>> FindPath(engine::Vector3 startPoint, engine::Vector3 endPoint);
    std::optional<std::vector<engine::Vector3>> FindPath(PathNode* startNode, PathNode* endNode);
    // Between two pawns: a pawn whose movement has found its ground tile starts from that tile's
    // closest node, any other from the node closest to it.
    std::optional<std::vector<engine::Vector3>> FindPath(const Pawn* startPawn, const Pawn* endPawn);

    // Over all tiles in order, the closest to the point (the first of equally close); null without
    // tiles.
    GroundTile* GetClosestGroundTile(engine::Vector3 point) const;
    PathNode* GetClosestNode(engine::Vector3 point);

    static constexpr auto Fields() {
        using engine::Field;
        using P = Pathfinding;
        return engine::FieldList(Field("pathNodes", &P::pathNodes), Field("pathNodeCount", &P::pathNodeCount),
                                 Field("pathNodeRadius", &P::pathNodeRadius), Field("neighbourNodeRange", &P::neighbourNodeRange),
                                 Field("showPathfindingNodes", &P::showPathfindingNodes),
                                 Field("showNodeNeighbours", &P::showNodeNeighbours));
    }

private:
    struct OpenEntry {
        float f;
        std::uint32_t order;  // when the node was opened
        int node;
    };

    bool initialized = false;
    engine::Ref<::Level> level;
    engine::Ref<::Planet> planet;
    std::vector<engine::Ref<GroundTile>> groundTiles;
    // Search scratch, kept between searches so that a search allocates only its result.
    std::vector<OpenEntry> heap;
    std::vector<int> openedInOrder;
    std::vector<std::uint8_t> state;  // 0 new, 1 open, 2 closed
    std::vector<std::uint32_t> openOrder;
    const PathNode* scratchNodes = nullptr;  // the node array the scratch above belongs to
    std::size_t scratchCount = 0;
    // The tiles' positions in the order of groundTiles, and the planet's pose they were read at.
    mutable std::vector<engine::Vector3> tilePositions;
    mutable engine::Vector3 tilesPlanetPosition;
    mutable engine::Quaternion tilesPlanetRotation;
    void ReadTilePositions() const;
};
