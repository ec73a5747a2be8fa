/*
 * Runs a PhysicsRaycaster against real sphere colliders, using the cast function that
 * InstallPhysicsPointerCast() provides. Two spheres lie on one line through the screen centre, and
 * the mask and reach are then narrowed to change which one is hit.
 */
#include "../physics/PhysicsFixture.h"

#include "engine/ui/PhysicsPointerCast.h"
#include "engine/render/Screen.h"
#include "engine/ui/PhysicsRaycaster.h"

namespace physicstest {

using PointerCastTest = PhysicsTest;

TEST_F(PointerCastTest, PointersReachTheNearestColliderOnTheRaycastersMask) {
    Screen::Reset();
    InstallPhysicsPointerCast();
    GameObject* nearObject = GameObject::Create("near");
    nearObject->transform()->SetPosition({0, 0, 5});
    nearObject->AddComponent<SphereCollider>();
    GameObject* farObject = GameObject::Create("far");
    farObject->transform()->SetPosition({0, 0, 10});
    farObject->AddComponent<SphereCollider>();
    farObject->SetLayer(3);

    auto* raycaster = GameObject::Create("camera")->AddComponent<PhysicsRaycaster>();
    raycaster->eventCamera = [] {
        return CameraView::Perspective({0, 0, -10}, Quaternion::Identity(), 60, 1080.0f / 1920.0f, 0.3f, 100);
    };
    const Vector2 centre{540, 960};
    RaycastResult result;
    ASSERT_TRUE(raycaster->Raycast(centre, result));
    EXPECT_EQ(result.gameObject.Get(), nearObject);
    // The centre is 15 units from the camera; taking off the sphere's radius of 0.5 and the near
    // plane's 0.3 leaves 14.2.
    EXPECT_NEAR(result.distance, 14.2f, 1e-3f) << "measured from the near plane, 0.3 in front of the camera";

    // Only layer 3 passes now, so the ray goes through the near sphere to the far one.
    raycaster->eventMask = 1 << 3;
    ASSERT_TRUE(raycaster->Raycast(centre, result));
    EXPECT_EQ(result.gameObject.Get(), farObject);

    // The far sphere's surface is about 19.2 from the near plane, well beyond 5.
    raycaster->maxDistance = 5;
    EXPECT_FALSE(raycaster->Raycast(centre, result)) << "out of reach";
    // The cast function is static, so it would otherwise stay in place after this test.
    PhysicsRaycaster::SetCastFunction(nullptr);
}

}  // namespace physicstest
