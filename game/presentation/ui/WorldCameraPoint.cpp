/*
 * Follows the chain from the camera manager to its world camera to the engine camera; a null link
 * anywhere yields the origin.
 */
#include "presentation/ui/WorldCameraPoint.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "presentation/camera/CameraManager.h"

engine::Vector3 WorldCameraPoint::Position() {
    if (CameraManager* rig = CameraManager::I())
        if (GameCamera* world = rig->WorldCamera())
            if (engine::Camera* camera = world->Camera()) return camera->transform()->Position();
    return engine::Vector3::Zero();
}
