#include "core/debug/DebugResourceSetter.h"

#include "engine/assets/TypeRegistry.h"

#include "core/save/Save.h"

void DebugResourceSetter::AddValues() {
    for (const DebugResource& entry : resources) Save::ItemData().AddResource(entry.type, entry.amount, true);
}

void DebugResourceSetter::ResetToValues() {
    if (resources.empty()) return;
    for (const DebugResource& entry : resources) Save::ItemData().ClearResource(entry.type);
    AddValues();
}

QV_TYPE_FIELDS(DebugResourceSetter)
