#pragma once
// Matching catalogue items to the entries of a remote document: the first entry with an item's
// key (exact, case-sensitive) is the item's. Built once per document; it warns about entries whose
// key repeats an earlier one (never used) and, given the catalogue's keys, about entries whose key
// names no catalogue item.

#include "engine/core/Debug.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct TransparentStringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

template <class Value>
using StringTable = std::unordered_map<std::string, Value, TransparentStringHash, std::equal_to<>>;

template <class Entry>
class RemoteEntryIndex {
public:
    RemoteEntryIndex() = default;

    // `keyOf` gives an entry's key; `source` names the document in warnings.
    template <class KeyOf>
    RemoteEntryIndex(const std::vector<Entry>& entries, KeyOf keyOf, std::string_view source) : entries(&entries) {
        firstByKey.reserve(entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const std::string& key = keyOf(entries[i]);
            if (!firstByKey.try_emplace(key, i).second)
                engine::Debug::LogWarningFormat("Remote {0}: key {1} is repeated; the first entry is used", source, key);
        }
    }

    // The first entry with the key, or null.
    const Entry* Find(std::string_view key) const {
        if (!entries) return nullptr;
        const auto it = firstByKey.find(key);
        return it == firstByKey.end() ? nullptr : &(*entries)[it->second];
    }

    // Warns about every entry key for which `known(key)` is false.
    template <class Known>
    void WarnUnknown(Known known, std::string_view source, std::string_view itemKind) const {
        for (const auto& [key, index] : firstByKey)
            if (!known(key))
                engine::Debug::LogWarningFormat("Remote {0}: key {1} names no {2}; the entry is not used", source, key,
                                                itemKind);
    }

private:
    const std::vector<Entry>* entries = nullptr;
    StringTable<std::size_t> firstByKey;
};
