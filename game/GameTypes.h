#pragma once
// Registers every type that the game's documents can name: the engine's, then each subsystem's.
// A subsystem adds its registration function here with one line.

void RegisterGameTypes();
