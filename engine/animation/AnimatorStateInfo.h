#pragma once
// What a layer of an animator plays: the state's name hashes, its normalised time (whole loops
// played plus the fraction of the current loop; it goes on growing past 1 on a state that does not
// loop), its length in seconds (the clip's length over the state's speed) and speed.
// A default-constructed info (hash 0) stands for "no state".

#include "engine/animation/AnimatorHash.h"

#include <string_view>

namespace engine {

struct AnimatorStateInfo {
    int shortNameHash = 0;
    int fullPathHash = 0;  // of "Layer.State"
    float normalizedTime = 0;
    float length = 0;
    float speed = 0;
    float speedMultiplier = 1;
    bool loop = false;

    // True for the state's own name and for its full path "Layer.State".
    bool IsName(std::string_view name) const {
        if (shortNameHash == 0 && fullPathHash == 0) return false;
        const int hash = detail::AnimatorHash(name);
        return hash == shortNameHash || hash == fullPathHash;
    }
};

}  // namespace engine
