#pragma once
// What a spawner needs of a construction above it in the level: whether it is completed, and its
// completed event. Spawners release nothing until every such construction is completed.

#include "engine/core/Event.h"

class ISpawnerConstruction {
public:
    virtual ~ISpawnerConstruction() = default;
    virtual bool Completed() const = 0;
    virtual engine::Event<>& OnCompleted() = 0;
};

#include "engine/core/GameObject.h"

#include <vector>

// Every construction on the object or its parents (inactive ones included), nearest first.
inline std::vector<ISpawnerConstruction*> FindSpawnerConstructions(const engine::GameObject* object) {
    std::vector<ISpawnerConstruction*> found;
    for (const engine::Transform* t = object ? object->transform() : nullptr; t; t = t->Parent())
        for (ISpawnerConstruction* construction : t->gameObject()->GetComponents<ISpawnerConstruction>())
            found.push_back(construction);
    return found;
}
