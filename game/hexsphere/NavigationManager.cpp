#include "hexsphere/NavigationManager.h"

#include <climits>
#include <cstddef>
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

int NavigationManager::IndexOf(const Tile* tile) const {
    // The index follows the tile list: rebuilt whenever the list is not the one it was made from.
    bool same = indexedTiles.size() == worldTiles.size();
    for (std::size_t i = 0; same && i < worldTiles.size(); ++i) same = indexedTiles[i] == worldTiles[i].Get();
    if (!same) {
        indexedTiles.clear();
        indexOfTile.clear();
        indexedTiles.reserve(worldTiles.size());
        indexOfTile.reserve(worldTiles.size());
        for (const engine::Ref<Tile>& ref : worldTiles) {
            indexedTiles.push_back(ref.Get());
            if (ref) indexOfTile.try_emplace(ref.Get(), static_cast<int>(indexedTiles.size()) - 1);
        }
    }
    auto found = indexOfTile.find(tile);
    return found == indexOfTile.end() ? -1 : found->second;
}

bool NavigationManager::findPath(Tile* start, Tile* end, Path& pathStack) const {
    pathStack = Path();
    if (!start || !end || !start->navigable || !end->navigable) return false;
    if (start == end) {
        pathStack.push(start);
        return true;
    }
    const int startIndex = IndexOf(start);
    const int endIndex = IndexOf(end);
    if (startIndex < 0 || endIndex < 0) return false;

    // The search: the unvisited tile of least distance, the first in list order among equals,
    // taken from a heap of (distance, list index) in which stale entries are skipped.
    const std::size_t n = indexedTiles.size();
    std::vector<int> distance(n, INT_MAX);
    std::vector<int> previous(n, -1);
    std::vector<char> visited(n, 0);
    using Entry = std::pair<int, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    distance[static_cast<std::size_t>(startIndex)] = 0;
    open.emplace(0, startIndex);
    bool reached = false;
    while (!open.empty() && !reached) {
        const auto [d, u] = open.top();
        open.pop();
        const std::size_t ui = static_cast<std::size_t>(u);
        if (visited[ui] || d != distance[ui]) continue;
        visited[ui] = 1;
        for (const engine::Ref<Tile>& ref : indexedTiles[ui]->neighborTiles) {
            const Tile* v = ref.Get();
            if (!v || !v->navigable) continue;
            const int vi = IndexOf(v);
            if (vi < 0 || visited[static_cast<std::size_t>(vi)]) continue;
            const long long through = static_cast<long long>(d) + v->pathCost;
            if (through < distance[static_cast<std::size_t>(vi)]) {
                distance[static_cast<std::size_t>(vi)] = static_cast<int>(through);
                previous[static_cast<std::size_t>(vi)] = u;
                open.emplace(static_cast<int>(through), vi);
            }
            if (vi == endIndex) {
                reached = true;
                break;
            }
        }
    }
    if (!reached) return false;
    for (int t = endIndex; t >= 0; t = previous[static_cast<std::size_t>(t)]) pathStack.push(indexedTiles[static_cast<std::size_t>(t)]);
    return true;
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
