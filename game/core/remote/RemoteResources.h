/*
 * Plain records for a nested document, filled through their static Fields lists: the root holds a
 * list of entries, and an entry pairs a key with its list of levels; nothing here merges entries
 * that share a key.
 */
#pragma once
// Remote document "remoteResources": each resource's tuning per level.

#include "engine/io/RecordField.h"
#include "features/economy/ResourceLevelData.h"

#include <string>
#include <vector>

struct RemoteResourceLevels {
    std::string k;                     // resource key
    std::vector<ResourceLevelData> l;  // the resource's tuning per level

    const std::string& Key() const { return k; }
    const std::vector<ResourceLevelData>& LevelData() const { return l; }

    // The quoted names are what documents must spell; renaming one leaves its field unfilled by
    // existing documents.
    static constexpr auto Fields() {
        return engine::FieldList(engine::Field("k", &RemoteResourceLevels::k), engine::Field("l", &RemoteResourceLevels::l));
    }
};

struct RemoteResources {
    std::vector<RemoteResourceLevels> remoteResources;

    const std::vector<RemoteResourceLevels>& Resources() const { return remoteResources; }

    static constexpr auto Fields() {
        return engine::FieldList(engine::Field("remoteResources", &RemoteResources::remoteResources));
    }
};
