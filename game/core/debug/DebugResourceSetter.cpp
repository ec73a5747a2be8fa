/*
 * Applies a list of resource amounts to the item save, either on top of what is there or after
 * clearing the listed types.
 */
#include "core/debug/DebugResourceSetter.h"

#include "engine/assets/TypeRegistry.h"

#include "core/save/Save.h"

constexpr auto DebugResourceSetter::DebugResource::Fields() {
    return engine::FieldList(engine::Field("type", &DebugResource::type), engine::Field("amount", &DebugResource::amount));
}

constexpr auto DebugResourceSetter::Fields() { return engine::FieldList(engine::Field("resources", &DebugResourceSetter::resources)); }

void DebugResourceSetter::AddValues() {
    for (const DebugResource& entry : resources) Save::ItemData().AddResource(entry.type, entry.amount, true);
}

void DebugResourceSetter::ResetToValues() {
    if (resources.empty()) return;
    // Clearing everything before adding lets duplicates sum up: entries of 5 and 3 for one type
    // end at 8.
    for (const DebugResource& entry : resources) Save::ItemData().ClearResource(entry.type);
    AddValues();
}

QV_TYPE_FIELDS(DebugResourceSetter)
