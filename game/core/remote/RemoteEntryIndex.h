#pragma once
// Matching catalogue items to the entries of a remote document: the first entry with an item's
// key (exact, case-sensitive) is the item's. Built once per document; it warns about entries whose
// key repeats an earlier one (never used) and, given the catalogue's keys, about entries whose key
// names no catalogue item, in one line for each kind.

#include "core/remote/RemoteJson.h"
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
        RemoteJson::WarningTally repeated;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const std::string& key = keyOf(entries[i]);
            if (!firstByKey.try_emplace(key, i).second) repeated.Add([&] { return key; });
        }
        repeated.Report(source, "Remote {0}: key {1} is repeated; the first entry is used",
                        "Remote {0}: {2} keys are repeated, the first {1}; the first entry of each is used");
    }

    // The first entry with the key, or null.
    const Entry* Find(std::string_view key) const {
        if (!entries) return nullptr;
        const auto it = firstByKey.find(key);
        return it == firstByKey.end() ? nullptr : &(*entries)[it->second];
    }

    // Warns about the entry keys for which `known(key)` is false (the first in document order).
    template <class Known>
    void WarnUnknown(Known known, std::string_view source, std::string_view itemKind) const {
        std::size_t count = 0;
        std::size_t first = 0;
        const std::string* firstKey = nullptr;
        for (const auto& [key, index] : firstByKey) {
            if (known(key)) continue;
            if (count++ == 0 || index < first) {
                first = index;
                firstKey = &key;
            }
        }
        if (count == 0) return;
        const std::string& key = *firstKey;
        if (count == 1)
            engine::Debug::LogWarningFormat("Remote {0}: key {1} names no {2}; the entry is not used", source, key, itemKind);
        else
            engine::Debug::LogWarningFormat("Remote {0}: {3} keys name no {2}, the first {1}; those entries are not used", source,
                                            key, itemKind, count);
    }

private:
    const std::vector<Entry>* entries = nullptr;
    StringTable<std::size_t> firstByKey;
};
