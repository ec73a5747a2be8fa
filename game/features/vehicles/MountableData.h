#pragma once
// The catalogue entry of a raft kind: its name, the pooled body and visual templates, the ground
// layers it can stand on and its movement tuning per movement type.

#include "engine/assets/DataAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"
#include "features/vehicles/MountableType.h"
#include "world/pawns/MovementDatas.h"

#include <cstdint>
#include <string>

class MountableData : public engine::DataAsset {
public:
    std::string mountableName = "Mountable";
    MountableType type = MountableType::Raft;
    engine::Ref<engine::GameObject> mountablePrefab;  // carries a Mountable; the key of its pool
    engine::Ref<engine::GameObject> skinPrefab;       // carries a MountableSkin; the key of its pool
    std::int32_t visibleLayers = 0;
    MovementDatas movementDatas;

    const std::string& MountableName() const { return mountableName; }
    MountableType Type() const { return type; }
    const MovementDatas& GetMovementDatas() const { return movementDatas; }

    static constexpr auto Fields();  // listed in MountableData.cpp
    using FieldsInSource = void;
};
