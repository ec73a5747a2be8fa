#pragma once
// Stand at home, look for enemies (in gameplay only), walk home when pushed away.

#include "world/pawns/PawnBehaviour.h"

class IdleBehaviour : public PawnBehaviour {
public:
    void OnLateUpdate(float deltaTime) override;
    std::string TypeName() const override { return "IdleBehaviour"; }
};
