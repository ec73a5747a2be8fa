#pragma once
// Registers the foundation library's scene components with the engine's type registry under
// their type names, so that scene and prefab documents can name them and instantiation copies
// their authored settings. Call once at start-up, before anything is loaded; calling again is
// harmless.

void RegisterFoundationTypes();
