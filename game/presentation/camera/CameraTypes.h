#pragma once
// Registers the camera rig's component and data types.
void RegisterCameraTypes();
