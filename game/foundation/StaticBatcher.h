#pragma once
// Combines the static geometry under an object for static batching, at a chosen moment: when the
// component is created, just before its first frame, every time it is enabled, or only when
// Batch() is called.

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"

class StaticBatcher : public engine::Behaviour {
public:
    enum class BatchOnType { Awake = 0, Start = 1, OnEnable = 2, Manual = 3 };

    BatchOnType batchOn = BatchOnType::Awake;
    // The root to combine under; empty: this component's own object.
    engine::Ref<engine::GameObject> batchRoot;

    void Batch();

    static constexpr auto Fields();  // listed in StaticBatcher.cpp
    using FieldsInSource = void;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
};
