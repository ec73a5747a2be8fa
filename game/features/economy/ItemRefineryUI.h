#pragma once
// What the tool and armor crafters' panels share: no amount label, products refreshed whenever
// they are shown, the product that is being refined and the one on offer, a stat row and the
// requirement rows.

#include "core/assets/ProductData.h"
#include "engine/ui/Text.h"
#include "features/economy/RefineryUI.h"

class ItemRefineryUI : public RefineryUI {
public:
    void Initialize(Refinery* refinery) override;
    void ToggleProducts(bool enable, bool force) override;

protected:
    // The first product of the tier being refined while units are queued, else null.
    const ProductData* QueuedProduct() const;
    // The first product on offer, else null.
    const ProductData* ShownProduct() const;
    // "<label> +{value}", shown only when the value is above 0.
    static void SetStat(const engine::Ref<engine::Text>& text, const char* label, float value);
};
