#pragma once
// Connects the world's calls to the game's services: the pending spawn point of a change of
// level, the change of level itself, the touch controls, the debug profile's environment, the
// world camera and the loading bar. Run once at start-up.

void InstallBootServices();
