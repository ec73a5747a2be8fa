#pragma once
// Registers the kraken's, the shark's and the rocket's component and data types.

void RegisterCreatureTypes();
