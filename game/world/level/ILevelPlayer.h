#pragma once
// The player pawn as the level sees it when it spawns the player: the level instantiates the
// asset data's player template and hands the component that implements this its record. The
// player pawn implements it by passing the call on to its pawn's SetData:
//     void SetData(PawnData* data) override { Pawn::SetData(data); }

class PawnData;

class ILevelPlayer {
public:
    virtual ~ILevelPlayer() = default;

    virtual void SetData(PawnData* data) = 0;
};
