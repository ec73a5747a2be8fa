#pragma once
// Registers the economy's component types and the operations its documents may call by name.

void RegisterEconomyTypes();
