#pragma once
// Registers the world's components and data assets (level, planet, tiles, environments, props,
// portals, triggers, gibs) with the engine's type registry. Called once at start-up.

void RegisterWorldTypes();
