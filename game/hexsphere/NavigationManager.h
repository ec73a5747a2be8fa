#pragma once
// The planet's tiles for navigation: cheapest-path search over navigable tiles (by path cost,
// stopping as soon as the goal is first seen), reachability, and drawing a path as a line.

#include "hexsphere/Tile.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/LineRenderer.h"

#include <cstddef>
#include <stack>
#include <unordered_map>
#include <vector>

class NavigationManager : public engine::Behaviour {
public:
    using Path = std::stack<Tile*, std::vector<Tile*>>;

    std::vector<engine::Ref<Tile>> worldTiles;
    engine::Ref<engine::LineRenderer> pathRenderer;

    // Replaces `pathStack`; on success it holds the path with `start` on top and `end` at the
    // bottom. Fails (empty stack) for a missing or non-navigable start or end, or an end that
    // cannot be reached. A path from a tile to itself is that tile.
    bool findPath(Tile* start, Tile* end, Path& pathStack) const;
    // Every tile reachable from `start` over navigable neighbours, start first, in the visiting
    // order of a depth-first walk with a stack (neighbours pushed in list order).
    std::vector<Tile*> DFS(Tile* start) const;
    // Shows the path's tile centres as the line's points, top of the stack first; the stack is
    // emptied. Nothing without a line renderer.
    void drawPath(Path& pathStack) const;
    void setWorldTiles(std::vector<engine::Ref<Tile>> tiles) { worldTiles = std::move(tiles); }

private:
    // Brings the index of the tiles' places in line with `worldTiles`.
    void RefreshIndex() const;
    // The tile's place in `worldTiles` as last indexed (-1 when absent).
    int IndexOf(const Tile* tile) const;
    // The search between two places of the index, by rings of equal distance (every cost from
    // 1 to MAX_RING_COST) or on a heap (any costs); the distances and predecessors stay in the
    // scratch lists.
    static constexpr int MAX_RING_COST = 64;
    bool SearchByRings(int startIndex, int endIndex) const;
    bool SearchByHeap(int startIndex, int endIndex) const;
    void ResetScratch(int startIndex) const;

    // The tiles by place, their neighbours (a range of `neighbourTiles` and `neighbourIndex` per
    // tile, -1 for a neighbour outside the list) and their navigability and costs.
    mutable std::vector<Tile*> indexedTiles;
    mutable std::unordered_map<const Tile*, int> indexOfTile;
    mutable std::vector<std::size_t> neighbourStart{0};
    mutable std::vector<const Tile*> neighbourTiles;
    mutable std::vector<int> neighbourIndex;
    mutable std::vector<char> navigable;
    mutable std::vector<int> cost;
    mutable std::vector<int> distanceScratch, previousScratch;
    mutable std::vector<char> visitedScratch;
    mutable std::vector<std::vector<int>> rings;
};
