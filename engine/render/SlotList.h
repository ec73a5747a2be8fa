#pragma once
// The list an engine system keeps of the components it steps each frame. Each item remembers its
// slot, so joining and leaving cost O(1). A walk visits the items present when it began, in the
// order they joined; one that leaves during the walk is skipped from then on, one that joins is
// first visited by the next walk. Not for game code.

#include <cstddef>
#include <vector>

namespace engine::detail {

template <class T>
class SlotList {
public:
    // `slot` is the item's own slot field (-1 while it is not listed).
    void Add(T* item, int& slot) {
        if (slot >= 0) return;
        slot = static_cast<int>(items.size());
        items.push_back({item, &slot});
        ++live;
    }

    void Remove(int& slot) {
        if (slot < 0) return;
        items[static_cast<std::size_t>(slot)] = {nullptr, nullptr};
        slot = -1;
        --live;
        holes = true;  // closed after the next walk
    }

    template <class Fn>
    void ForEach(Fn&& fn) {
        if (walking == 0 && holes) Compact();
        ++walking;
        const std::size_t count = items.size();
        for (std::size_t i = 0; i < count; ++i)
            if (T* item = items[i].item) fn(item);
        if (--walking == 0 && holes) Compact();
    }

    std::size_t Count() const { return live; }

private:
    struct Item {
        T* item;
        int* slot;
    };

    void Compact() {
        std::size_t out = 0;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (!items[i].item) continue;
            items[out] = items[i];
            *items[out].slot = static_cast<int>(out);
            ++out;
        }
        items.resize(out);
        holes = false;
    }

    std::vector<Item> items;
    std::size_t live = 0;
    int walking = 0;
    bool holes = false;
};

}  // namespace engine::detail
