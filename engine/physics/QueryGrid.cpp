/*
 * Keeps a box for each collider in a uniform hashed grid, so that colliders near a place can be
 * found by cell. A record's id is its index in the record array, and the lists hold these ids: one
 * list for each occupied cell, or a single separate list for boxes spanning too many cells. Insert
 * and Update store the box and link the id, and the cell range saved then is what Unlink later
 * walks to take it out again. An id must be live when passed to Update or Remove.
 */
#include "engine/physics/QueryGrid.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {
namespace {

constexpr int kCoordinateLimit = (1 << 20) - 1;  // cells per axis on each side of the origin

// Folds the high bits into the low ones, since the table mask keeps only low bits and x sits at
// bit 42 and up in the key.
std::uint64_t Mix(std::uint64_t k) {
    k ^= k >> 33;
    k *= 0xff51afd7ed558ccdULL;
    k ^= k >> 33;
    return k;
}

}  // namespace

int QueryGrid::CellOf(float v) {
    const float c = v * (1.0f / CELL_SIZE);
    if (!(c > -kCoordinateLimit)) return -kCoordinateLimit;  // also NaN
    if (c > kCoordinateLimit) return kCoordinateLimit;
    const int i = static_cast<int>(c);
    // The cast truncates toward zero, so negative fractions need one less: -1.5 casts to -1 and
    // gives -2, while -2.0 stays -2.
    return c < static_cast<float>(i) ? i - 1 : i;  // floor
}

std::uint64_t QueryGrid::Key(int x, int y, int z) {
    // The clamped range maps to 1..0x1fffff, which fits 21 bits, so distinct cells never share a
    // key.
    auto u = [](int v) { return static_cast<std::uint64_t>(v + kCoordinateLimit + 1) & 0x1fffffULL; };
    return (u(x) << 42) | (u(y) << 21) | u(z);
}

void QueryGrid::CellRange(const GridBox& box, int out[6]) const {
    for (int i = 0; i < 3; ++i) {
        out[i] = CellOf(box.min[i]);
        out[i + 3] = CellOf(box.max[i]);
    }
}

std::vector<int>* QueryGrid::Find(std::uint64_t key) {
    if (table.empty()) return nullptr;
    const std::size_t mask = table.size() - 1;
    // Linear probing ends at the first empty slot, which exists because FindOrAdd keeps the table
    // at most half full.
    for (std::size_t i = Mix(key) & mask;; i = (i + 1) & mask) {
        const Cell& c = table[i];
        if (c.list < 0) return nullptr;
        if (c.key == key) return &lists[static_cast<std::size_t>(c.list)];
    }
}

// The returned reference is good only until the next new cell, which may reallocate `lists`.
std::vector<int>& QueryGrid::FindOrAdd(std::uint64_t key) {
    if ((used + 1) * 2 > table.size()) Grow();
    const std::size_t mask = table.size() - 1;
    for (std::size_t i = Mix(key) & mask;; i = (i + 1) & mask) {
        Cell& c = table[i];
        if (c.list < 0) {
            c.key = key;
            c.list = static_cast<int>(lists.size());
            lists.emplace_back();
            ++used;
            return lists.back();
        }
        if (c.key == key) return lists[static_cast<std::size_t>(c.list)];
    }
}

void QueryGrid::Grow() {
    std::vector<Cell> old;
    old.swap(table);
    // The size stays a power of two, as the probing mask requires.
    table.assign(std::max<std::size_t>(64, old.size() * 2), Cell{});
    const std::size_t mask = table.size() - 1;
    for (const Cell& c : old) {
        if (c.list < 0) continue;
        std::size_t i = Mix(c.key) & mask;
        while (table[i].list >= 0) i = (i + 1) & mask;
        table[i] = c;
    }
}

void QueryGrid::Link(int id) {
    Record& r = records[static_cast<std::size_t>(id)];
    CellRange(r.box, r.cells);
    // Widened first: three full spans of 2097151 cells multiply to just under 2^63.
    const long long n = static_cast<long long>(r.cells[3] - r.cells[0] + 1) * (r.cells[4] - r.cells[1] + 1) *
                        (r.cells[5] - r.cells[2] + 1);
    if (n > MAX_CELLS) {
        r.cells[3] = r.cells[0] - 1;  // marks it large
        large.push_back(id);
        return;
    }
    for (int x = r.cells[0]; x <= r.cells[3]; ++x)
        for (int y = r.cells[1]; y <= r.cells[4]; ++y)
            for (int z = r.cells[2]; z <= r.cells[5]; ++z) FindOrAdd(Key(x, y, z)).push_back(id);
}

void QueryGrid::Unlink(int id) {
    Record& r = records[static_cast<std::size_t>(id)];
    auto drop = [id](std::vector<int>& v) {
        auto it = std::find(v.begin(), v.end(), id);
        if (it == v.end()) return;
        *it = v.back();
        // Swapping in the last id avoids shifting but loses the order. An emptied list keeps its
        // table slot, so probe chains stay unbroken.
        v.pop_back();
    };
    if (r.cells[3] < r.cells[0]) {
        drop(large);
        return;
    }
    for (int x = r.cells[0]; x <= r.cells[3]; ++x)
        for (int y = r.cells[1]; y <= r.cells[4]; ++y)
            for (int z = r.cells[2]; z <= r.cells[5]; ++z)
                if (std::vector<int>* list = Find(Key(x, y, z))) drop(*list);
}

int QueryGrid::Insert(Collider* collider, const GridBox& box, const QueryShape& shape, int layer, bool trigger) {
    int id;
    if (!freeRecords.empty()) {
        id = freeRecords.back();
        freeRecords.pop_back();
    } else {
        id = static_cast<int>(records.size());
        records.emplace_back();
    }
    Record& r = records[static_cast<std::size_t>(id)];
    r = Record{};
    r.box = box;
    r.layerBit = 1u << (layer & 31);
    r.trigger = trigger;
    r.collider = collider;
    r.shape = shape;
    Link(id);
    return id;
}

void QueryGrid::Update(int id, const GridBox& box, const QueryShape& shape) {
    Record& r = records[static_cast<std::size_t>(id)];
    r.shape = shape;
    int range[6];
    CellRange(box, range);
    const bool wasLarge = r.cells[3] < r.cells[0];
    // A large record always relinks, because its marker overwrote part of the saved range.
    if (!wasLarge && std::equal(range, range + 6, r.cells)) {
        r.box = box;  // same cells
        return;
    }
    // Must precede Link, which overwrites the old cell range that Unlink reads.
    Unlink(id);
    r.box = box;
    Link(id);
}

void QueryGrid::Remove(int id) {
    Unlink(id);
    records[static_cast<std::size_t>(id)].collider = nullptr;
    records[static_cast<std::size_t>(id)].layerBit = 0;
    freeRecords.push_back(id);
    if (freeRecords.size() == records.size()) {  // empty (a scene went): start over, cells and all
        records.clear();
        freeRecords.clear();
        table.clear();
        lists.clear();
        large.clear();
        used = 0;
    }
}

}  // namespace engine::detail
