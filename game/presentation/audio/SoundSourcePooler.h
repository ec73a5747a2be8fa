#pragma once
// The pool of positional audio sources, as far as the scene restart needs it: returning every
// source to the pool. The pool itself comes with the sound effects.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class SoundSourcePooler : public engine::Behaviour {
public:
    static SoundSourcePooler* I();
    void ResetSourcePool();
    int Resets() const { return resets; }

protected:
    void Awake() override;

private:
    int resets = 0;
};
