#pragma once
// Steps the running sequence players and then the running animators once per frame, from the
// frame loop's animation hook (between the update routines and LateUpdate). Each advances by the
// frame's game time, or by its real time when it is set to unscaled time.

#include <cstddef>

namespace engine {

class Animator;
class SequencePlayer;

class AnimationSystem {
public:
    // One frame's step (what the hook runs).
    static void Step();

    static std::size_t RunningAnimatorCount();
    static std::size_t RunningSequencePlayerCount();

private:
    friend class Animator;
    friend class SequencePlayer;

    static void Add(Animator* animator);
    static void Remove(Animator* animator);
    static void Add(SequencePlayer* player);
    static void Remove(SequencePlayer* player);
};

}  // namespace engine
