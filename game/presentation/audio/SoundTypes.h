#pragma once
// Registers the sound effects' and the music's component and data types.
void RegisterSoundTypes();
