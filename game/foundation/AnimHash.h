#pragma once
// The animator parameter ids that the game's code sets and reads, each the animation system's id
// of the parameter name (Animator::StringToHash). The names are a contract with the authored
// animator controllers, which declare them with the kinds noted.

#include "engine/animation/Animator.h"

namespace AnimHash {

inline constexpr int OPEN = engine::Animator::StringToHash("Open");                     // trigger
inline constexpr int CLOSE = engine::Animator::StringToHash("Close");                   // trigger
inline constexpr int CLOSE_THANK_YOU = engine::Animator::StringToHash("CloseThankYou"); // trigger
inline constexpr int SHOW = engine::Animator::StringToHash("Show");                     // trigger
inline constexpr int HIDE = engine::Animator::StringToHash("Hide");                     // trigger
inline constexpr int POP = engine::Animator::StringToHash("Pop");                       // trigger
inline constexpr int ACTIVE = engine::Animator::StringToHash("Active");                 // bool
inline constexpr int ACTIVATE = engine::Animator::StringToHash("Activate");             // trigger
inline constexpr int DEACTIVATE = engine::Animator::StringToHash("Deactivate");         // trigger
inline constexpr int APPEAR = engine::Animator::StringToHash("Appear");                 // trigger
inline constexpr int DISAPPEAR = engine::Animator::StringToHash("Disappear");           // trigger
inline constexpr int VISIBLE = engine::Animator::StringToHash("Visible");               // bool
inline constexpr int VICTORY = engine::Animator::StringToHash("Victory");               // not passed by the game
inline constexpr int FAIL = engine::Animator::StringToHash("Fail");                     // trigger
inline constexpr int SKIP = engine::Animator::StringToHash("Skip");                     // trigger
inline constexpr int WORKING = engine::Animator::StringToHash("Working");               // bool
inline constexpr int REGENERATE = engine::Animator::StringToHash("Regenerate");         // trigger
inline constexpr int APPROACH = engine::Animator::StringToHash("Approach");             // bool
inline constexpr int ATTACK = engine::Animator::StringToHash("Attack");                 // trigger
inline constexpr int DEATH = engine::Animator::StringToHash("Death");                   // trigger
inline constexpr int HIT = engine::Animator::StringToHash("Hit");                       // trigger
inline constexpr int STAGE = engine::Animator::StringToHash("Stage");                   // int
inline constexpr int SPEED_X = engine::Animator::StringToHash("SpeedX");                // not passed by the game
inline constexpr int SPEED_Y = engine::Animator::StringToHash("SpeedY");                // not passed by the game
inline constexpr int SPEED_Z = engine::Animator::StringToHash("SpeedZ");                // float
inline constexpr int ACTION_TYPE = engine::Animator::StringToHash("ActionType");        // int
inline constexpr int MOVEMENT_TYPE = engine::Animator::StringToHash("MovementType");    // int (a MovementType)
inline constexpr int EFFECT_TYPE = engine::Animator::StringToHash("EffectType");        // int

}  // namespace AnimHash
