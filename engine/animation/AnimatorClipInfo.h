#pragma once
// A clip that a layer plays, with its weight in the blend (1 outside transitions; during one the
// source's weight falls as the destination's rises).

#include <string>

namespace engine {

struct AnimatorClipInfo {
    std::string clipName;
    float clipLength = 0;
    float weight = 0;
};

}  // namespace engine
