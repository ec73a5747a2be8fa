/*
 * Ties an element's enable and disable hooks to its level's update list; until Initialize has
 * stored a level, both hooks do nothing.
 */
#include "world/level/LevelElementBehaviour.h"

#include "world/level/Level.h"

void LevelElementBehaviour::OnEnable() {
    if (initialized)
        if (::Level* owner = level.Get()) owner->ToggleLevelElement(this, true);
}

void LevelElementBehaviour::OnDisable() {
    if (initialized)
        if (::Level* owner = level.Get()) owner->ToggleLevelElement(this, false);
}

void LevelElementBehaviour::Initialize(::Level* owner) {
    level = engine::Ref<::Level>(owner);
    initialized = true;
}
