#pragma once
// Building a catalogue's table by key from its authored array: null entries are skipped, and of
// entries with the same key the first stays (a repeated key is logged).

#include "core/remote/RemoteEntryIndex.h"
#include "engine/core/Debug.h"
#include "engine/core/Ref.h"

#include <string>
#include <string_view>
#include <vector>

template <class T, class KeyOf>
void FillCatalogueTable(StringTable<engine::Ref<T>>& table, const std::vector<engine::Ref<T>>& items, KeyOf keyOf,
                        std::string_view catalogue) {
    table.clear();
    table.reserve(items.size());
    for (const engine::Ref<T>& item : items) {
        if (!item) continue;
        const std::string& key = keyOf(*item);
        if (!table.try_emplace(key, item).second)
            engine::Debug::LogWarningFormat("{0}: key {1} is repeated; the first entry is used", catalogue, key);
    }
}

// The entry with the key; null for an empty key, an absent key or a destroyed entry.
template <class T>
T* FindInCatalogueTable(const StringTable<engine::Ref<T>>& table, std::string_view key) {
    if (key.empty()) return nullptr;
    const auto it = table.find(key);
    return it == table.end() ? nullptr : it->second.Get();
}
