#include "hexsphere/NavigationManager.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <queue>
#include <unordered_set>
#include <utility>

std::vector<Tile*> NavigationManager::DFS(Tile* start) const {
    std::vector<Tile*> visited;
    if (!start) return visited;
    std::unordered_set<const Tile*> seen;
    std::vector<Tile*> stack{start};
    while (!stack.empty()) {
        Tile* tile = stack.back();
        stack.pop_back();
        if (!seen.insert(tile).second) continue;
        visited.push_back(tile);
        for (const engine::Ref<Tile>& n : tile->neighborTiles)
            if (Tile* next = n.Get(); next && next->navigable && !seen.count(next)) stack.push_back(next);
    }
    return visited;
}

void NavigationManager::RefreshIndex() const {
    // The index follows the tile list and every tile's neighbour list: rebuilt whenever either is
    // not what it was made from. Navigability and costs are read afresh on every search.
    const std::size_t n = worldTiles.size();
    bool same = indexedTiles.size() == n;
    navigable.resize(n);
    cost.resize(n);
    for (std::size_t i = 0; same && i < n; ++i) {
        Tile* tile = worldTiles[i].Get();
        same = indexedTiles[i] == tile;
        if (!same || !tile) continue;
        navigable[i] = tile->navigable;
        cost[i] = tile->pathCost;
        const std::vector<engine::Ref<Tile>>& neighbours = tile->neighborTiles;
        const std::size_t from = neighbourStart[i];
        same = neighbours.size() == neighbourStart[i + 1] - from;
        for (std::size_t k = 0; same && k < neighbours.size(); ++k) same = neighbours[k].Get() == neighbourTiles[from + k];
    }
    if (same) return;

    indexedTiles.clear();
    indexOfTile.clear();
    indexedTiles.reserve(n);
    indexOfTile.reserve(n);
    for (const engine::Ref<Tile>& ref : worldTiles) {
        indexedTiles.push_back(ref.Get());
        if (ref) indexOfTile.try_emplace(ref.Get(), static_cast<int>(indexedTiles.size()) - 1);
    }
    neighbourStart.assign(1, 0);
    neighbourTiles.clear();
    neighbourIndex.clear();
    for (std::size_t i = 0; i < n; ++i) {
        const Tile* tile = indexedTiles[i];
        navigable[i] = tile && tile->navigable;
        cost[i] = tile ? tile->pathCost : 0;
        if (tile) {
            for (const engine::Ref<Tile>& ref : tile->neighborTiles) {
                neighbourTiles.push_back(ref.Get());
                neighbourIndex.push_back(IndexOf(ref.Get()));
            }
        }
        neighbourStart.push_back(neighbourTiles.size());
    }
}

int NavigationManager::IndexOf(const Tile* tile) const {
    auto found = indexOfTile.find(tile);
    return found == indexOfTile.end() ? -1 : found->second;
}

namespace {

// A min-queue of packed (distance, place) numbers on a binary heap.
class HeapQueue {
public:
    bool Empty() const { return heap.empty(); }
    void Push(std::uint64_t key) { heap.push(key); }
    std::uint64_t Pop() {
        const std::uint64_t key = heap.top();
        heap.pop();
        return key;
    }

private:
    std::priority_queue<std::uint64_t, std::vector<std::uint64_t>, std::greater<>> heap;
};

}  // namespace

bool NavigationManager::findPath(Tile* start, Tile* end, Path& pathStack) const {
    pathStack = Path();
    if (!start || !end || !start->navigable || !end->navigable) return false;
    if (start == end) {
        pathStack.push(start);
        return true;
    }
    RefreshIndex();
    const int startIndex = IndexOf(start);
    const int endIndex = IndexOf(end);
    if (startIndex < 0 || endIndex < 0) return false;

    // Tiles listed twice count once, at their first place. Costs are nearly always small and
    // positive, which allows a search by rings of equal distance.
    const auto [least, most] = std::minmax_element(cost.begin(), cost.end());
    const bool reached = cost.empty() || (*least >= 1 && *most <= MAX_RING_COST) ? SearchByRings(startIndex, endIndex)
                                                                                : SearchByHeap(startIndex, endIndex);
    if (!reached) return false;
    for (int t = endIndex; t >= 0; t = previousScratch[static_cast<std::size_t>(t)])
        pathStack.push(indexedTiles[static_cast<std::size_t>(t)]);
    return true;
}

void NavigationManager::ResetScratch(int startIndex) const {
    const std::size_t n = indexedTiles.size();
    distanceScratch.assign(n, INT_MAX);
    previousScratch.assign(n, -1);
    visitedScratch.assign(n, 0);
    distanceScratch[static_cast<std::size_t>(startIndex)] = 0;
}

bool NavigationManager::SearchByRings(int startIndex, int endIndex) const {
    // Every tile of distance d is queued while tiles of smaller distances are visited (a step
    // costs at least 1), so when distance d comes up its ring is complete and is visited in list
    // order. The rings wait in a circle as long as the largest cost plus one.
    ResetScratch(startIndex);
    std::vector<int>& distance = distanceScratch;
    std::vector<int>& previous = previousScratch;
    std::vector<char>& visited = visitedScratch;
    const int most = cost.empty() ? 1 : *std::max_element(cost.begin(), cost.end());
    const std::size_t span = static_cast<std::size_t>(most) + 1;
    rings.resize(span);
    for (std::vector<int>& ring : rings) ring.clear();
    rings[0].push_back(startIndex);
    std::size_t pending = 1;
    for (long long current = 0; pending > 0; ++current) {
        std::vector<int>& ring = rings[static_cast<std::size_t>(current) % span];
        if (ring.empty()) continue;
        std::sort(ring.begin(), ring.end());
        for (const int u : ring) {
            const std::size_t ui = static_cast<std::size_t>(u);
            if (visited[ui] || distance[ui] != current) continue;
            visited[ui] = 1;
            for (std::size_t k = neighbourStart[ui]; k < neighbourStart[ui + 1]; ++k) {
                const int vi = neighbourIndex[k];
                if (vi < 0) continue;
                const std::size_t v = static_cast<std::size_t>(vi);
                if (!navigable[v] || visited[v]) continue;
                const long long through = current + cost[v];
                if (through < distance[v]) {
                    distance[v] = static_cast<int>(through);
                    previous[v] = u;
                    rings[static_cast<std::size_t>(through) % span].push_back(vi);
                    ++pending;
                }
                if (vi == endIndex) return true;
            }
        }
        pending -= ring.size();
        ring.clear();
    }
    return false;
}

bool NavigationManager::SearchByHeap(int startIndex, int endIndex) const {
    // The unvisited tile of least distance, the first in list order among equals, is taken from
    // a queue of (distance, place) packed into one number that orders the same way; stale
    // entries are skipped. The search ends when the end is first seen as a neighbour.
    ResetScratch(startIndex);
    std::vector<int>& distance = distanceScratch;
    std::vector<int>& previous = previousScratch;
    std::vector<char>& visited = visitedScratch;
    const auto pack = [](int d, int place) {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(d) ^ 0x80000000u) << 32) |
               static_cast<std::uint32_t>(place);
    };
    HeapQueue open;
    open.Push(pack(0, startIndex));
    while (!open.Empty()) {
        const std::uint64_t top = open.Pop();
        const int u = static_cast<int>(top & 0xFFFFFFFFu);
        const int d = static_cast<int>(static_cast<std::uint32_t>(top >> 32) ^ 0x80000000u);
        const std::size_t ui = static_cast<std::size_t>(u);
        if (visited[ui] || d != distance[ui]) continue;
        visited[ui] = 1;
        for (std::size_t k = neighbourStart[ui]; k < neighbourStart[ui + 1]; ++k) {
            const int vi = neighbourIndex[k];
            if (vi < 0) continue;
            const std::size_t v = static_cast<std::size_t>(vi);
            if (!navigable[v] || visited[v]) continue;
            const long long through = static_cast<long long>(d) + cost[v];
            if (through < distance[v]) {
                distance[v] = static_cast<int>(through);
                previous[v] = u;
                open.Push(pack(static_cast<int>(through), vi));
            }
            if (vi == endIndex) return true;
        }
    }
    return false;
}

void NavigationManager::drawPath(Path& pathStack) const {
    engine::LineRenderer* line = pathRenderer.Get();
    if (!line) return;
    line->SetEnabled(true);
    line->SetPositionCount(static_cast<int>(pathStack.size()));
    for (int i = 0; !pathStack.empty(); ++i) {
        line->SetPosition(i, pathStack.top()->center());
        pathStack.pop();
    }
}
