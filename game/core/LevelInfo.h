#pragma once
// A chosen level: its key and the name of its template.

#include "core/remote/RemoteLevels.h"

#include <string>

struct LevelInfo {
    std::string key;     // the level key
    std::string prefab;  // the template name

    LevelInfo() = default;
    LevelInfo(std::string key, std::string prefab) : key(std::move(key)), prefab(std::move(prefab)) {}
    explicit LevelInfo(const RemoteLevel& remoteLevel) : key(remoteLevel.k), prefab(remoteLevel.p) {}
};
