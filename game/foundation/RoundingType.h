#pragma once

// How a shortened number is rounded: up for what the player must pay, down for what the player
// holds or is offered.
enum class RoundingType {
    Default = 0,
    Up = 1,
    Down = 2,
};
