#pragma once
// The transition a layer is in: how far it has run (0..1 of its duration), its duration in
// seconds, and whether it left from any state. Default-constructed when there is none.

namespace engine {

struct AnimatorTransitionInfo {
    float normalizedTime = 0;
    float duration = 0;
    bool anyState = false;
};

}  // namespace engine
