// Info popups and the widgets that fade with their distance to the world camera, in the booted
// game scene.

#include "core/PoolManager.h"
#include "core/remote/Remotes.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/core/boot/BootFixture.h"
#include "presentation/camera/CameraManager.h"
#include "presentation/ui/InfoPopup.h"
#include "presentation/ui/SignSpriteToggler.h"
#include "presentation/ui/WorldUIToggler.h"
#include "world/pawns/PawnServices.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qv::test {
namespace {

engine::Vector3 CameraPosition() { return CameraManager::I()->WorldCameraPosition(); }

// Places the widget's object at that squared distance from the world camera.
void PlaceAt(engine::Behaviour* widget, float squaredDistance) {
    // The limits and the table work in squared distances, so the root turns a table value into a
    // length. 2800 becomes an offset of about 52.9 units along x, whose square is 2800 again.
    widget->transform()->SetPosition(CameraPosition() + engine::Vector3{std::sqrt(squaredDistance), 0, 0});
}

struct Fade {
    float squaredDistance;
    bool on;
    float alpha;
};
// The rows run from far to near. Between the limits 3900 and 2800 alpha rises evenly: 3350 gives
// (3900 - 3350) / (3900 - 2800) = 0.5. At 3900 the widget is already off, and from 2800 inward it
// stays fully opaque.
const Fade FADES[] = {{4500, false, 0}, {3900, false, 0}, {3350, true, 0.5f}, {2800, true, 1}, {100, true, 1}};

TEST_F(BootTest, WorldWidgetsFadeWithTheirSquaredDistanceToTheCamera) {
    StartToMainMenu();
    auto* object = engine::GameObject::Create("Widget");
    auto* canvas = object->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::RenderMode::WorldSpace;
    auto* group = object->AddComponent<engine::CanvasGroup>();
    auto* toggler = object->AddComponent<WorldUIToggler>();
    toggler->canvas = canvas;
    toggler->canvasGroup = group;
    toggler->Initialize(nullptr);
    EXPECT_TRUE(toggler->Initialized());

    auto* sign = engine::GameObject::Create("Sign");
    auto* sprite = sign->AddComponent<engine::SpriteRenderer>();
    sprite->color = engine::Color{0.2f, 0.4f, 0.6f, 1};
    auto* signToggler = sign->AddComponent<SignSpriteToggler>();
    signToggler->spriteRenderer = sprite;
    signToggler->Initialize(nullptr);

    // The same two widgets go through every row, so the third row also proves that a canvas and a
    // sprite switched off by distance are switched on again.
    for (const Fade& f : FADES) {
        PlaceAt(toggler, f.squaredDistance);
        PlaceAt(signToggler, f.squaredDistance);
        toggler->OnUpdate(0);
        signToggler->OnUpdate(0);
        EXPECT_EQ(canvas->Enabled(), f.on) << f.squaredDistance;
        EXPECT_EQ(sprite->Enabled(), f.on) << f.squaredDistance;
        EXPECT_NEAR(sprite->color.a, f.alpha, 1e-3f) << f.squaredDistance;
        // The group's alpha is compared just while its canvas is on, so the test leaves open what
        // the group holds while hidden. The sprite's own alpha has to reach 0 in the hidden rows
        // too.
        if (f.on) {
            EXPECT_NEAR(group->Alpha(), f.alpha, 1e-3f) << f.squaredDistance;
        }
    }
    EXPECT_NEAR(sprite->color.g, 0.4f, 1e-6f) << "the colour is kept";

    // Without the authored limits the remote ones apply.
    TesmonGameConfig config = Remotes::Config();
    // 5000 lies beyond the 4500 that was out of range in the table, so the last check can tell the
    // two limits apart.
    config.worldUIMaxRenderDistance = 5000;
    Remotes::SetConfig(config);
    toggler->maxDistanceOverride.enabled = false;
    // The limits are settled during initialization, so the widget is initialized a second time
    // after its override is switched off. The near limit stays at 2800.
    toggler->Initialize(nullptr);
    EXPECT_EQ(toggler->maxDistance, 5000);
    EXPECT_EQ(toggler->minDistance, 2800);
    PlaceAt(toggler, 4500);
    toggler->OnUpdate(0);
    EXPECT_TRUE(canvas->Enabled());
}

TEST_F(BootTest, APopupReplaysWhereItIsAndCallsBackWhenItsAnimationFinishes) {
    StartToMainMenu();
    auto handle = engine::AssetCatalogue::LoadAssetNow<InfoPopup>("WorldInfoPopup");
    ASSERT_NE(handle.Result(), nullptr);
    InfoPopup* popup = engine::Instantiate(handle.Result());
    ASSERT_NE(popup, nullptr);
    popup->gameObject()->SetActive(true);
    popup->transform()->SetLocalPosition({1, 2, 3});
    int finished = 0;
    auto* fade = popup->GetComponent<engine::CanvasGroup>();
    // The animation moves the parent of the text, not the popup's root. The drift is therefore
    // read here, while the root's local position is expected to stay put.
    auto* content = dynamic_cast<engine::RectTransform*>(popup->infoText->transform()->Parent());
    ASSERT_TRUE(fade && content);
    Step();
    EXPECT_FLOAT_EQ(fade->Alpha(), 0) << "an idle popup is not seen";
    // This overload takes a callback alone, so the popup must play at the place it was given
    // above.
    popup->Show([&finished] { ++finished; });
    EXPECT_EQ(popup->transform()->LocalPosition(), (engine::Vector3{1, 2, 3}));
    StepSeconds(0.5f);
    EXPECT_EQ(finished, 0);
    EXPECT_FLOAT_EQ(fade->Alpha(), 1) << "fully in mid-way";
    // The height half a second in is kept, since the later check needs a value from the same run
    // to show that the rise goes on.
    const float risen = content->AnchoredPosition().y;
    EXPECT_GT(risen, 10);
    StepSeconds(0.5f);
    EXPECT_GT(content->AnchoredPosition().y, risen) << "it drifts up";
    EXPECT_LT(fade->Alpha(), 1) << "and fades out";
    StepSeconds(0.5f);
    EXPECT_EQ(finished, 1) << "\"Finished\" ran the callback once";
    EXPECT_FLOAT_EQ(fade->Alpha(), 0);
    EXPECT_EQ(popup->transform()->LocalPosition(), (engine::Vector3{1, 2, 3})) << "the clip leaves the popup's own place alone";

    // No callback is passed here, yet the counter reaches 2 below, because the one registered by
    // the first Show runs again.
    popup->Show("+5", "Wood", {4, 5, 6}, engine::Quaternion::Identity(), {2, 2, 2}, nullptr);
    EXPECT_EQ(popup->infoText->text(), "+5");
    EXPECT_EQ(popup->infoTitleText->text(), "Wood");
    EXPECT_EQ(popup->transform()->LocalPosition(), (engine::Vector3{4, 5, 6}));
    EXPECT_EQ(popup->transform()->LocalScale(), (engine::Vector3{2, 2, 2}));
    // The same 1.5 seconds as the three half-second steps above, enough for a whole run.
    StepSeconds(1.5f);
    EXPECT_EQ(finished, 2) << "registrations stay on the popup";
    engine::AssetCatalogue::Release(handle);
}

TEST_F(BootTest, PooledWorldPopupsGoBackToTheirPoolWhenFinished) {
    StartPlaying();
    PawnServices::I().ShowInfoPopup("-12", {0, 5, 0});
    PawnServices::I().ShowInfoPopup("-3", {0, 6, 0});
    std::vector<InfoPopup*> shown;
    engine::Transform* holder = PoolManager::PoolHolder();
    // The holder can have other children and inactive popups, so only active objects with an
    // InfoPopup are collected, in child order.
    for (int i = 0; i < holder->ChildCount(); ++i)
        if (auto* popup = holder->GetChild(i)->gameObject()->GetComponent<InfoPopup>(); popup && popup->gameObject()->ActiveSelf())
            shown.push_back(popup);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0]->infoText->text(), "-12");
    EXPECT_EQ(shown[0]->transform()->Position(), (engine::Vector3{0, 5, 0}));
    StepSeconds(1.5f);
    for (InfoPopup* popup : shown) EXPECT_FALSE(popup->gameObject()->ActiveSelf()) << "back in the pool";
    // Both earlier popups are back by now, so this one can reuse an instance that has already
    // finished once.
    PawnServices::I().ShowInfoPopup("-1", {0, 7, 0});
    StepSeconds(1.5f);
    int active = 0;
    // ActiveSelf adds 0 or 1 for each child, so an active object of another kind would fail the
    // check as well.
    for (int i = 0; i < holder->ChildCount(); ++i) active += holder->GetChild(i)->gameObject()->ActiveSelf();
    EXPECT_EQ(active, 0) << "a reused popup finishes once, with its own callback only";
}

}  // namespace
}  // namespace qv::test
