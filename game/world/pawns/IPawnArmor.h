#pragma once
// What a pawn needs of a piece of armor it wears.

#include "features/economy/ArmorData.h"

class Pawn;

class IPawnArmor {
public:
    virtual ~IPawnArmor() = default;
    // Binds the pooled model to its wearer at the skin's chest or head point.
    virtual void Initialize(Pawn* pawn, ArmorData* armorData) = 0;
    virtual ArmorData* Data() const = 0;
    virtual void Toggle(bool enable, bool animate, bool force) = 0;
};
