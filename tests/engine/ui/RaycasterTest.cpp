/*
 * Follows pointers from screen positions to objects in the 3D world, first through a
 * PhysicsRaycaster and then through a world space canvas. The fixture replaces the physics engine
 * with a small ray-against-sphere function, and the spheres carry a PointerLog so that enter, exit
 * and click order can be compared. The first test feeds mouse input and steps frames; the second
 * calls RaycastAll() directly and varies which camera the canvas is seen through.
 */
#include "PointerLog.h"
#include "engine/math/MathExpect.h"
#include "engine/ui/PhysicsRaycaster.h"
#include "engine/ui/UiFixture.h"

#include <string>
#include <vector>

using engine::Canvas;
using engine::CameraView;
using engine::EventSystem;
using engine::GameObject;
using engine::InputEvent;
using engine::PhysicsRaycaster;
using engine::PhysicsRaycastHit;
using engine::Quaternion;
using engine::Ray;
using engine::RaycastResult;
using engine::RaycastSource;
using engine::RenderMode;
using engine::Vector3;
using uitest::PointerLog;

namespace {

// A camera 10 units behind the origin looking along +z, and a stand-in physics world of
// spheres of radius 1.
class RaycasterTest : public uitest::UiTest {
protected:
    // The base class is set up first. The cast function captures this fixture and reads its sphere
    // list at each cast, so spheres created later are found too.
    void SetUp() override {
        UiTest::SetUp();
        camera = CameraView::Perspective({0, 0, -10}, Quaternion::Identity(), 60, 1080.0f / 1920.0f, 0.3f, 100);
        PhysicsRaycaster::SetCastFunction([this](const Ray& ray, float maxDistance, int mask, PhysicsRaycastHit& hit) {
            bool any = false;
            for (GameObject* s : spheres) {
                // A sphere counts only if the bit for its layer is set in the mask.
                if (!(mask & (1 << s->Layer()))) continue;
                const Vector3 toCentre = s->transform()->Position() - ray.origin;
                // Projects the centre onto the ray, which needs a direction of length 1. What
                // remains at right angles is how far the ray passes from the centre.
                const float along = Vector3::Dot(toCentre, ray.direction);
                const float miss = (toCentre - ray.direction * along).Magnitude();
                // Skips spheres that are missed, behind the origin, out of reach or no nearer than
                // the hit already held. For a ray from the near plane at z = -9.7, the sphere at 0
                // has along = 9.7 and distance 8.7; the one at 20 comes to 28.7 and is dropped.
                if (miss > 1 || along < 0 || along > maxDistance || (any && along - 1 >= hit.distance)) continue;
                hit = PhysicsRaycastHit{engine::Ref<GameObject>(s), along - 1, ray.GetPoint(along - 1)};
                any = true;
            }
            return any;
        });
    }
    void TearDown() override {
        // The function is static and holds a pointer to this fixture, so it has to go before the
        // fixture does.
        PhysicsRaycaster::SetCastFunction(nullptr);
        UiTest::TearDown();
    }

    // No collider is added: being in the list is what makes the object hittable.
    GameObject* Sphere(const char* name, Vector3 position) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(position);
        go->AddComponent<PointerLog>(&events);
        spheres.push_back(go);
        return go;
    }
    PhysicsRaycaster* Raycaster() {
        auto* r = GameObject::Create("Camera")->AddComponent<PhysicsRaycaster>();
        // The camera is fetched through a callback, so a raycast sees the fixture's camera as it
        // is at that moment.
        r->eventCamera = [this] { return camera; };
        return r;
    }
    // Takes offsets from the screen centre, and steps one frame so that the move is handled before
    // the caller looks at the log.
    void MouseTo(float x, float y) {
        input.Push(InputEvent::MouseMove(Screen(x, y)));
        Step();
    }

    CameraView camera;
    std::vector<GameObject*> spheres;
    std::vector<std::string> events;
};

TEST_F(RaycasterTest, PointersReachThreeDimensionalObjectsThroughAPhysicsRaycaster) {
    Sphere("Near", {0, 0, 0});
    Sphere("Far", {0, 0, 20});
    GameObject* side = Sphere("Side", {4, 0, 0});
    input.mousePresent = true;

    MouseTo(0, 0);
    EXPECT_TRUE(events.empty());  // no raycaster yet
    PhysicsRaycaster* raycaster = Raycaster();
    MouseTo(1, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"Near.Enter"}));
    EXPECT_TRUE(EventSystem::Current().IsPointerOverGameObject());
    // Pointer id -1 is the mouse.
    const RaycastResult& hit = EventSystem::Current().GetPointerData(-1)->pointerCurrentRaycast;
    EXPECT_EQ(hit.source, RaycastSource::Physics);
    EXPECT_NEAR(hit.distance, 8.7f, 1e-2f);  // from the near plane to the sphere's surface

    // A click on the tile under the pointer.
    events.clear();
    input.Push(InputEvent::MouseDown(Screen(1, 0)));
    input.Push(InputEvent::MouseUp(Screen(1, 0)));
    Step(2);
    EXPECT_EQ(events, (std::vector<std::string>{"Near.Down", "Near.Up", "Near.Click"}));

    // Moving onto another object; layers outside the mask are not hit.
    events.clear();
    // The projection gives pixels from the screen's corner, while MouseTo() counts from the
    // centre, hence the 540 and 960 taken off.
    const Vector3 sideOnScreen = camera.WorldToScreenPoint({4, 0, 0}, {1080, 1920});
    MouseTo(sideOnScreen.x - 540, sideOnScreen.y - 960);
    EXPECT_EQ(events, (std::vector<std::string>{"Near.Exit", "Side.Enter"}));
    events.clear();
    side->SetLayer(3);
    raycaster->eventMask = ~(1 << 3);
    // The sphere has not moved, but its layer is now masked out, so the next pointer move reports
    // an exit with nothing entered.
    MouseTo(sideOnScreen.x - 540 + 1, sideOnScreen.y - 960);
    EXPECT_EQ(events, (std::vector<std::string>{"Side.Exit"}));
    EXPECT_FALSE(EventSystem::Current().IsPointerOverGameObject());

    // Overlay UI in front takes the pointer.
    MakeImage("Hud", MakeCanvas()->transform(), {0, 0}, {200, 200});
    events.clear();
    // The near sphere lies under this point as well, yet it logs nothing because the overlay image
    // wins.
    MouseTo(0, 0);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(EventSystem::Current().GetPointerData(-1)->pointerEnter->name, "Hud");
}

TEST_F(RaycasterTest, AWorldSpaceCanvasIsHitThroughItsCamera) {
    Canvas* world = MakeCanvas("World");
    world->renderMode = RenderMode::WorldSpace;
    world->rectTransform()->SetSizeDelta({4, 4});
    world->rectTransform()->SetLocalPosition({0, 0, 5});
    engine::Image* button = MakeImage("Panel", world->transform(), {0, 0}, {2, 1});
    // Reused for all the raycasts below; the empty results that follow a hit also show that
    // RaycastAll() discards what was there.
    std::vector<RaycastResult> hits;
    // No frame is stepped in this test, so the canvases are rebuilt by hand before casting.
    Canvas::RebuildAll();
    EventSystem::Current().RaycastAll(Screen(0, 0), hits);
    EXPECT_TRUE(hits.empty());  // no camera given

    // Without one of its own, it is seen through the default world camera, when that gives one.
    Canvas::SetDefaultWorldCamera([] { return std::optional<CameraView>(); });
    EventSystem::Current().RaycastAll(Screen(0, 0), hits);
    EXPECT_TRUE(hits.empty());
    Canvas::SetDefaultWorldCamera([this] { return std::optional<CameraView>(camera); });
    EventSystem::Current().RaycastAll(Screen(0, 0), hits);
    EXPECT_EQ(hits.size(), 1u);
    // Its own camera comes first.
    world->worldCamera = [this] {
        // This camera stands at z = 50 looking along +z, which puts the panel at z = 5 behind it.
        // The default camera would still hit the panel, so an empty result shows that the canvas's
        // own camera was used.
        CameraView away = camera;
        away.worldToCamera = engine::Matrix4x4::TRS({0, 0, 50}, engine::Quaternion::Identity(), engine::Vector3::One()).Inverse();
        return away;
    };
    EventSystem::Current().RaycastAll(Screen(0, 0), hits);
    EXPECT_TRUE(hits.empty());
    // Removes the fallback, so the next hit can only come through the canvas's own camera.
    Canvas::SetDefaultWorldCamera(nullptr);

    world->worldCamera = [this] { return camera; };
    EventSystem::Current().RaycastAll(Screen(0, 0), hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].gameObject->name, "Panel");
    // From the near plane at z = -9.7 to the panel at z = 5.
    EXPECT_NEAR(hits[0].distance, 14.7f, 1e-3f);
    EXPECT_TRUE(mathtest::Near(hits[0].worldPosition, {0, 0, 5}, 1e-3f));

    // Seen from behind (turned round), or behind the camera, it is not hit.
    button->transform()->SetLocalEulerAngles({0, 180, 0});
    Canvas::RebuildAll();
    EventSystem::Current().RaycastAll(Screen(0, 0), hits);
    EXPECT_TRUE(hits.empty());
    // The panel is turned back first, so that only the canvas's place behind the camera at z = -10
    // can cause the miss.
    button->transform()->SetLocalEulerAngles({0, 0, 0});
    world->rectTransform()->SetLocalPosition({0, 0, -20});
    Canvas::RebuildAll();
    EventSystem::Current().RaycastAll(Screen(0, 0), hits);
    EXPECT_TRUE(hits.empty());
}

}  // namespace
