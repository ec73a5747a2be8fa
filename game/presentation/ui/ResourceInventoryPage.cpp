/*
 * Lists the authored fields of the inventory's page, slot and page dot for the type registry.
 */
#include "presentation/ui/ResourceInventoryPage.h"

#include "engine/assets/TypeRegistry.h"

constexpr auto ResourceInventoryPage::Fields() { return engine::FieldList(engine::Field("rectTransform", &ResourceInventoryPage::rectTransform)); }

// The slot's page is not listed, because Setup assigns it at run time; the same goes for a page's
// points and SetPoints.
constexpr auto ResourceInventoryPoint::Fields() { return engine::FieldList(engine::Field("rectTransform", &ResourceInventoryPoint::rectTransform)); }

constexpr auto ResourceInventoryPagePointer::Fields() {
    return engine::FieldList(engine::Field("rectTransform", &ResourceInventoryPagePointer::rectTransform),
                             engine::Field("activeContent", &ResourceInventoryPagePointer::activeContent));
}

QV_TYPE_FIELDS(ResourceInventoryPage)
QV_TYPE_FIELDS(ResourceInventoryPoint)
QV_TYPE_FIELDS(ResourceInventoryPagePointer)
