#pragma once
// The raft builder's panel: the refinery panel with the raft's icon and name and one text row per
// price entry; its single and ad buttons show only while no raft of its spawner is parked near.

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "features/economy/RefineryUI.h"

#include <vector>

class MountableSpawner;

class MountableRefineryUI : public RefineryUI {
public:
    engine::Ref<engine::Image> mountableIcon;
    engine::Ref<engine::Text> titleText;
    std::vector<engine::Ref<engine::Text>> requirementTexts;
    engine::Ref<MountableSpawner> mountableSpawner;  // receives the refinery's rafts

    void Initialize(Refinery* refinery) override;
    void UpdateProducts() override;
    void UpdateButtons() override;
    void ToggleProducts(bool enable, bool force) override;

    MountableSpawner* Spawner() const { return mountableSpawner.Get(); }

    static constexpr auto Fields();  // listed in MountableRefineryUI.cpp
    using FieldsInSource = void;
};
