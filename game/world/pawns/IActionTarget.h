#pragma once
// What the player's action search needs to know of the level features it meets (pickups,
// resources, portals, buildings, ships, rafts): which kind each is, whether it takes an
// interaction now, and for resources the tool type that works them. Features implement it beside
// IInteractable.

#include "features/economy/ToolType.h"

enum class ActionTargetKind { Pickup, Resource, Portal, Refinery, ComingSoon, Construction, Vehicle, Mountable };

class IActionTarget {
public:
    virtual ~IActionTarget() = default;
    virtual ActionTargetKind TargetKind() const = 0;
    // Portals and refineries take interactions only while active; the others always.
    virtual bool TargetActive() const { return true; }
    // Resources: the tool type that harvests them.
    virtual ToolType TargetToolType() const { return ToolType::None; }
};
