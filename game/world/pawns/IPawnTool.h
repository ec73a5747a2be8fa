#pragma once
// What a pawn needs of the tool model it holds: its data, showing and hiding it, its trails and
// hit detectors. The tool reports its hits to the holder itself (`PawnCombat::Attack` for
// attackables, `PawnActions::Interact` for interactables).

#include "features/economy/ToolData.h"
#include "features/economy/ToolType.h"

class Pawn;

class IPawnTool {
public:
    virtual ~IPawnTool() = default;
    // Binds the pooled model to its holder, hidden, at the skin's hand point for its hand.
    virtual void Initialize(Pawn* pawn, ToolData* toolData) = 0;
    virtual ToolData* Data() const = 0;
    ToolType Type() const { return Data() ? Data()->Type() : ToolType::None; }
    int Level() const { return Data() ? Data()->Level() : 0; }
    virtual void Toggle(bool enable, bool animate, bool force) = 0;
    virtual void ToggleTrails(bool enable, bool force) = 0;
    virtual void ToggleInteractionDetectors(bool enable, bool force) = 0;
    // Every collider may be hit once more in this swing.
    virtual void ResetDetectedColliders() = 0;
};
