#pragma once
// Registers the gameplay HUD's, the world widgets' and the resource inventory's components with the
// engine's type registry under their class names.

void RegisterHudTypes();
