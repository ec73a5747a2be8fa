/*
 * Defines the field list through which a product's key, references and icon data are read, in a
 * source file that includes the full types the header just forward-declares.
 */
#include "core/assets/ProductData.h"

#include "engine/assets/TypeRegistry.h"
#include "features/economy/ArmorData.h"
#include "features/economy/ResourceData.h"
#include "features/economy/ToolData.h"
#include "features/vehicles/MountableData.h"

constexpr auto ProductData::Fields() {
    using engine::Field;
    using P = ProductData;
    return engine::FieldList(Field("key", &P::key), Field("pickup", &P::pickup), Field("resourceData", &P::resourceData),
                             Field("toolData", &P::toolData), Field("armorData", &P::armorData),
                             Field("mountableData", &P::mountableData), Field("sprite", &P::sprite), Field("spriteAsset", &P::spriteAsset));
}

// Stands after the field list, whose deduced return type is unknown until its body has been seen.
QV_TYPE_FIELDS(ProductData)
