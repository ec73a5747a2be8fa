#pragma once
// Registers the game's data assets (the catalogues and their entries) with the engine's type
// registry under their type names, so that content documents can name them. Call once at
// start-up, before the asset system loads anything; calling again is harmless.

void RegisterGameDataTypes();
