#pragma once
// Registers the pawn component and data types with the type registry.

void RegisterPawnTypes();
