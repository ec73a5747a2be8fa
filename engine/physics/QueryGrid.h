#pragma once
// Internal: the broadphase of the physics queries. Every collider in the world has a record here
// with its bounds, layer and trigger flag, in the cells of a spatial hash (cubes of CELL_SIZE);
// a query visits only the cells its bounds touch and skips other layers and triggers before any
// collider is looked at. Colliders spanning many cells are kept in one list that every query
// checks. Each record also keeps the collider's placed shape, so a query reads nothing else but
// the shape's mesh data. The simulation keeps Bullet's own broadphase.

#include "engine/physics/QueryGeometry.h"

#include <cstdint>
#include <vector>

namespace engine {
class Collider;
}

namespace engine::detail {

struct GridBox {
    float min[3];
    float max[3];
};

class QueryGrid {
public:
    static constexpr float CELL_SIZE = 4.0f;
    static constexpr int MAX_CELLS = 64;  // more cells than this: kept in the large list

    struct Record {
        GridBox box;
        std::uint32_t layerBit = 0;
        bool trigger = false;
        Collider* collider = nullptr;
        std::uint32_t stamp = 0;
        QueryShape shape;
        int cells[6] = {0, 0, 0, -1, -1, -1};  // cell range (min x y z, max x y z); large when cells[3] < cells[0]
    };

    // Returns the record's id.
    int Insert(Collider* collider, const GridBox& box, const QueryShape& shape, int layer, bool trigger);
    void Update(int id, const GridBox& box, const QueryShape& shape);
    void Remove(int id);

    // Calls f(Collider&, const QueryShape&) once for each collider whose bounds touch `box`, whose
    // layer is in `layerMask`, and which is not a trigger unless `triggers`. A box over too many
    // cells (better served by walking the whole world) is refused: false, nothing called.
    template <class F>
    bool Query(const GridBox& box, int layerMask, bool triggers, F&& f);

private:
    struct Cell {
        std::uint64_t key = 0;
        int list = -1;  // index into lists, -1 for an empty slot
    };

    static int CellOf(float v);
    static std::uint64_t Key(int x, int y, int z);
    void CellRange(const GridBox& box, int out[6]) const;
    std::vector<int>* Find(std::uint64_t key);
    std::vector<int>& FindOrAdd(std::uint64_t key);
    void Link(int id);
    void Unlink(int id);
    void Grow();

    std::vector<Record> records;
    std::vector<int> freeRecords;
    std::vector<Cell> table;  // open addressing, power-of-two size
    std::vector<std::vector<int>> lists;
    std::size_t used = 0;
    std::vector<int> large;
    std::uint32_t stamp = 0;
};

template <class F>
bool QueryGrid::Query(const GridBox& box, int layerMask, bool triggers, F&& f) {
    int range[6];
    CellRange(box, range);
    const long long cells = static_cast<long long>(range[3] - range[0] + 1) * (range[4] - range[1] + 1) *
                            (range[5] - range[2] + 1);
    if (cells > 4 * MAX_CELLS) return false;
    if (++stamp == 0) {
        for (Record& r : records) r.stamp = 0;
        stamp = 1;
    }
    const std::uint32_t mask = static_cast<std::uint32_t>(layerMask);
    auto visit = [&](int id) {
        Record& r = records[static_cast<std::size_t>(id)];
        if (r.stamp == stamp) return;
        r.stamp = stamp;
        if (!(r.layerBit & mask) || (r.trigger && !triggers)) return;
        for (int i = 0; i < 3; ++i)
            if (r.box.min[i] > box.max[i] || r.box.max[i] < box.min[i]) return;
        f(*r.collider, r.shape);
    };
    for (int id : large) visit(id);
    for (int x = range[0]; x <= range[3]; ++x)
        for (int y = range[1]; y <= range[4]; ++y)
            for (int z = range[2]; z <= range[5]; ++z)
                if (const std::vector<int>* list = Find(Key(x, y, z)))
                    for (std::size_t k = 0; k < list->size(); ++k) visit((*list)[k]);
    return true;
}

}  // namespace engine::detail
