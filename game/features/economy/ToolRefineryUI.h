#pragma once
// A tool crafter's panel: the refinery panel with the product tool's icon, its stats against the
// equipped tool of the same type, and one text row per price entry.

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "features/economy/ItemRefineryUI.h"

#include <vector>

class ToolRefineryUI : public ItemRefineryUI {
public:
    engine::Ref<engine::Image> toolIcon;
    std::vector<engine::Ref<engine::Text>> statTexts;  // health buff, damage
    std::vector<engine::Ref<engine::Text>> requirementTexts;

    void UpdateProducts() override;

    static constexpr auto Fields();  // listed in ToolRefineryUI.cpp
    using FieldsInSource = void;
};
