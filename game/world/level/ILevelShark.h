#pragma once
// What the player's movement and respawn need of the level's shark: switching its hunt on or
// off, and starting over when the player respawns.

class ILevelShark {
public:
    virtual ~ILevelShark() = default;
    virtual void Toggle(bool enable, bool animate, bool force) = 0;
    virtual void Respawn() = 0;
};
