/*
 * Each lifecycle hook compares batchOn with its own moment and calls Batch on a match; Manual
 * matches none of them.
 */
#include "foundation/StaticBatcher.h"

#include "engine/assets/TypeRegistry.h"

#include "engine/render/StaticBatching.h"

// The return type is deduced, so this definition has to stand above any use of Fields.
constexpr auto StaticBatcher::Fields() {
    return engine::FieldList(engine::Field("batchOn", &StaticBatcher::batchOn),
                             engine::Field("batchRoot", &StaticBatcher::batchRoot));
}

void StaticBatcher::Batch() {
    engine::GameObject* root = batchRoot.Get();
    // A root that has since been destroyed also reads as null and falls back to this object.
    engine::StaticBatching::Combine(root ? root : gameObject());
}

void StaticBatcher::Awake() {
    if (batchOn == BatchOnType::Awake) Batch();
}

void StaticBatcher::Start() {
    if (batchOn == BatchOnType::Start) Batch();
}

void StaticBatcher::OnEnable() {
    if (batchOn == BatchOnType::OnEnable) Batch();
}

QV_TYPE_FIELDS(StaticBatcher)
