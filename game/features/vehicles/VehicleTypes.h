#pragma once
// Registers the ship's and the rafts' component and data types.

void RegisterVehicleTypes();
