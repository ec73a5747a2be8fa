/*
 * Checks what a canvas works out when it is rebuilt: its scale for the screen, the list of
 * elements to draw, and the alpha and input switches those elements inherit from groups. Tests
 * build a hierarchy, call Rebuild and then read the scale, the rects or the elements. The order
 * matters, because later changes to the hierarchy show up in the element list after another
 * Rebuild.
 */
#include "engine/math/MathExpect.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RaycastGraphic.h"
#include "engine/ui/UiFixture.h"

#include <string>
#include <vector>

using engine::Canvas;
using engine::CanvasElement;
using engine::CanvasGroup;
using engine::CanvasScaleMode;
using engine::CanvasScreenMatchMode;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::ScreenSpace::SetScreenSize;
using engine::Vector2;
using engine::Vector3;
using mathtest::Near;

namespace {

class CanvasTest : public uitest::UiTest {
protected:
    // Turns the element list into object names so that drawing order can be compared as plain
    // text. It reads the list as the last Rebuild left it.
    static std::vector<std::string> Names(const Canvas* canvas) {
        std::vector<std::string> names;
        for (const CanvasElement& e : canvas->Elements()) names.push_back(e.graphic->gameObject()->name);
        return names;
    }
};

TEST_F(CanvasTest, AnOverlayCanvasCoversTheScreenAtItsScaleFactor) {
    struct Case {
        Vector2 screen;
        Vector2 reference;
        float match;
        float scale;
        CanvasScreenMatchMode mode = CanvasScreenMatchMode::MatchWidthOrHeight;
    };
    // The two candidates are screen width / reference width and screen height / reference height.
    // Match 0 takes the first, 1 the second, and values between blend them: sqrt(1 * 0.5625) =
    // 0.75. Expand takes the smaller and Shrink the larger, whatever the match: for 1280 x 720
    // these are 720 / 1920 = 0.375 and 1280 / 1080.
    const Case cases[] = {
        {{540, 960}, {1080, 1920}, 0, 0.5f},
        {{1080, 1080}, {1080, 1920}, 0, 1},
        {{1080, 1080}, {1080, 1920}, 1, 0.5625f},
        {{1080, 1080}, {1080, 1920}, 0.5f, 0.75f},  // the geometric mean of 1 and 0.5625
        // Expand fits the whole reference area in portrait and landscape; Shrink covers the screen.
        {{1080, 1920}, {1080, 1920}, 0.5f, 1, CanvasScreenMatchMode::Expand},
        {{1280, 720}, {1080, 1920}, 0.5f, 0.375f, CanvasScreenMatchMode::Expand},
        {{2560, 1440}, {1080, 1920}, 0.5f, 0.75f, CanvasScreenMatchMode::Expand},
        {{540, 1200}, {1080, 1920}, 0.5f, 0.5f, CanvasScreenMatchMode::Expand},
        {{1280, 720}, {1080, 1920}, 0.5f, 1280.0f / 1080.0f, CanvasScreenMatchMode::Shrink},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "screen " << c.screen << " match " << c.match << " mode " << static_cast<int>(c.mode));
        // Each row starts over with a canvas of its own, and its settings are in place before
        // Rebuild uses them.
        engine::Application::Shutdown();
        SetScreenSize(c.screen);
        Canvas* canvas = MakeCanvas();
        canvas->scaleMode = CanvasScaleMode::ScaleWithScreenSize;
        canvas->referenceResolution = c.reference;
        canvas->matchWidthOrHeight = c.match;
        canvas->screenMatchMode = c.mode;
        Image* centre = MakeImage("Centre", canvas->transform(), {0, 0}, {100, 100});
        canvas->Rebuild();
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-5f);
        // In its own units the canvas measures the screen divided by the scale. 1280 x 720 at
        // 0.375 is about 3413 x 1920, which has room for the whole 1080 x 1920 reference.
        EXPECT_TRUE(Near(canvas->rectTransform()->rect().Size(), c.screen / c.scale, 1e-2f));
        // World units of the canvas are pixels: the centred element sits at the screen's centre.
        const auto corners = centre->rectTransform()->GetWorldCorners();
        // Corners 0 and 2 are opposite each other, so their mean is the centre of the rect.
        EXPECT_TRUE(Near((corners[0] + corners[2]) * 0.5f, {c.screen.x / 2, c.screen.y / 2, 0}, 1e-2f));
        EXPECT_NEAR(corners[2].x - corners[0].x, 100 * c.scale, 1e-3f);
    }
}

TEST_F(CanvasTest, ElementsComeInDrawingOrderAndHiddenPartsAreLeftOut) {
    Canvas* canvas = MakeCanvas();
    Image* back = MakeImage("Back", canvas->transform(), {0, 0}, {500, 500});
    MakeImage("BackChild", back->transform(), {0, 0}, {10, 10});
    Image* panel = MakeImage("Panel", canvas->transform(), {0, 0}, {300, 300});
    // A canvas on an inner object does not start a list of its own: Panel and its child stay in
    // the root's order.
    auto* nested = panel->gameObject()->AddComponent<Canvas>();
    MakeImage("InNested", panel->transform(), {0, 0}, {10, 10});
    Image* hidden = MakeImage("Inactive", canvas->transform(), {0, 0}, {10, 10});
    MakeImage("UnderInactive", hidden->transform(), {0, 0}, {10, 10});
    // Deactivating the object takes its child out as well, while SetEnabled(false) below switches
    // off a single graphic.
    hidden->gameObject()->SetActive(false);
    Image* disabled = MakeImage("Disabled", canvas->transform(), {0, 0}, {10, 10});
    disabled->SetEnabled(false);
    MakeImage("Front", canvas->transform(), {0, 0}, {10, 10});

    canvas->Rebuild();
    // A parent comes before its children and siblings follow in the order they were made, so later
    // entries are drawn over earlier ones.
    EXPECT_EQ(Names(canvas), (std::vector<std::string>{"Back", "BackChild", "Panel", "InNested", "Front"}));
    EXPECT_TRUE(nested->Elements().empty());  // collected with its root

    // Disabling the nested canvas hides its whole subtree, its own graphic included.
    nested->SetEnabled(false);
    canvas->Rebuild();
    EXPECT_EQ(Names(canvas), (std::vector<std::string>{"Back", "BackChild", "Front"}));

    // Root canvases draw by sorting order, then in the order they were enabled.
    Canvas* top = MakeCanvas("Top", 5);
    Canvas* middle = MakeCanvas("Middle", 0);
    // Top was enabled before Middle, yet its order of 5 puts it last.
    EXPECT_EQ(Canvas::RootCanvasesInDrawOrder(), (std::vector<Canvas*>{canvas, middle, top}));
}

TEST_F(CanvasTest, CanvasGroupsMultiplyAlphaAndPassDownTheirSwitches) {
    Canvas* canvas = MakeCanvas();
    Image* screen = MakeImage("Screen", canvas->transform(), {0, 0}, {500, 500});
    auto* outer = screen->gameObject()->AddComponent<CanvasGroup>();
    outer->SetAlpha(0.5f);
    outer->interactable = false;
    Image* panel = MakeImage("Panel", screen->transform(), {0, 0}, {100, 100});
    auto* inner = panel->gameObject()->AddComponent<CanvasGroup>();
    inner->SetAlpha(0.5f);
    inner->blocksRaycasts = false;
    Image* leaf = MakeImage("Leaf", panel->transform(), {0, 0}, {10, 10});
    Image* apart = MakeImage("Apart", screen->transform(), {0, 0}, {10, 10});
    auto* fresh = apart->gameObject()->AddComponent<CanvasGroup>();
    // Cuts this group off from Screen's, for the alpha as well as for the interactable switch.
    fresh->ignoreParentGroups = true;
    fresh->SetAlpha(2);  // clamped

    canvas->Rebuild();
    // The elements are Screen, Panel, Leaf and Apart, in that order. Leaf has no group of its own
    // and gets 0.5 * 0.5 = 0.25 from the two above it; one switch turned off on the way up is
    // enough to turn it off for Leaf.
    const auto& e = canvas->Elements();
    ASSERT_EQ(e.size(), 4u);
    EXPECT_FLOAT_EQ(e[0].alpha, 0.5f);
    EXPECT_TRUE(e[0].blocksRaycasts);
    EXPECT_FALSE(e[0].interactable);
    EXPECT_FLOAT_EQ(e[2].alpha, 0.25f);  // leaf: both groups
    EXPECT_FALSE(e[2].blocksRaycasts);
    EXPECT_FALSE(e[2].interactable);
    EXPECT_FLOAT_EQ(e[3].alpha, 1);  // ignores its parents
    EXPECT_TRUE(e[3].interactable);
    // The static queries walk up from an object and have to agree with what the rebuild stored in
    // the elements.
    EXPECT_FLOAT_EQ(CanvasGroup::GroupAlpha(leaf->gameObject()), 0.25f);
    EXPECT_FALSE(CanvasGroup::BlocksRaycasts(leaf->gameObject()));
    EXPECT_TRUE(CanvasGroup::AllowsInteraction(apart->gameObject()));

    // A disabled group has no effect.
    outer->SetEnabled(false);
    canvas->Rebuild();
    // Now Panel's 0.5 is the one factor left for Leaf.
    EXPECT_FLOAT_EQ(canvas->Elements()[2].alpha, 0.5f);
    EXPECT_TRUE(canvas->Elements()[2].interactable);
}

}  // namespace
