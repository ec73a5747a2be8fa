#pragma once
// An armor crafter's panel: the refinery panel with the product armor's icon, its health buff
// against the worn armor of the same type, and one text row per price entry.

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "features/economy/ItemRefineryUI.h"

#include <vector>

class ArmorRefineryUI : public ItemRefineryUI {
public:
    engine::Ref<engine::Image> armorIcon;
    std::vector<engine::Ref<engine::Text>> statTexts;  // health buff
    std::vector<engine::Ref<engine::Text>> requirementTexts;

    void UpdateProducts() override;

    static constexpr auto Fields();  // listed in ArmorRefineryUI.cpp
    using FieldsInSource = void;
};
