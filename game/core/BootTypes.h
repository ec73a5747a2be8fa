#pragma once
// Registers the start-up, game-state, level-loading, controls, ads, debug and screen components
// and data assets with the engine's type registry under their class names.

void RegisterBootTypes();
