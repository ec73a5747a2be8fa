#pragma once
// Connects the world's calls to the game's services: the pending spawn point of a change of
// level, the change of level itself and the touch controls. Run once at start-up.

void InstallBootServices();
