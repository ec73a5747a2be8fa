#pragma once
// An entry of the HUD's tool and armor panel: the item's icon and its level ("{0}级", level + 1),
// shown and hidden like a resource counter (animator "Visible" flag, "Show", "Hide" and "Pop"
// triggers). Subclasses say whether the player holds the item and give its sprite and level.

#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>

class PlayerInventory;

class InventoryPanelItem : public engine::Behaviour {
public:
    // Authored.
    bool visibleOnAwake = true;
    bool animateOnAwake = false;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Text> levelLabel;
    engine::Ref<engine::Image> icon;

    ::PlayerInventory* PlayerInventory() const;
    bool Visible() const { return visible; }

    // Takes the current level's player inventory, then Refresh.
    void Initialize();
    void Refresh();
    void Show() { Show(true, false); }
    void Show(bool animate, bool force);
    void Hide() { Hide(true, false); }
    void Hide(bool animate, bool force);
    void Pop();

    virtual bool InsideInventory() const = 0;
    virtual engine::Sprite* GetItemSprite() const = 0;
    virtual int GetItemLevel() const = 0;

    // "{0}级" with the shown level.
    static std::string LevelText(int shownLevel);

    static constexpr auto Fields() {
        using engine::Field;
        using I = InventoryPanelItem;
        return engine::FieldList(Field("visibleOnAwake", &I::visibleOnAwake), Field("animateOnAwake", &I::animateOnAwake),
                                 Field("animator", &I::animator), Field("levelLabel", &I::levelLabel), Field("icon", &I::icon));
    }

protected:
    // The creation hook: subclasses call it first, then subscribe to their refresh events.
    void Awake() override;

private:
    bool visible = false;
    engine::Ref<engine::Object> playerInventory;
};
