// Canvases drawn over the scene: images, canvas-group alpha, masks and text.
#include "WindowFixture.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FreeTypeFont.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace windowtest {
namespace {

using namespace engine;

// Draws canvases over a black background and checks single pixels or counts the bright ones in a
// region. OverlayCanvas must come first, since it makes the camera and the parent that Box needs.
// Box sets anchors and pivot to the lower left corner, so its x and y are pixel offsets from the
// parent's corner and the expected pixels can be read straight from its arguments. Lit counts what
// is drawn where exact glyph shapes are unknown; its upper bounds are exclusive, so neighbouring
// regions share no pixel.
class UiDrawingTest : public WindowTest {
protected:
    // An overlay canvas over a black screen; its units are screen pixels.
    Transform* OverlayCanvas() {
        MakeCamera();
        GameObject* go = GameObject::Create("Canvas");
        go->AddComponent<Canvas>();
        return go->transform();
    }
    static RectTransform* Box(Transform* parent, float x, float y, float w, float h) {
        RectTransform* rt = RectTransform::Create("Box", parent);
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
        rt->SetPivot({0, 0});
        rt->SetSizeDelta({w, h});
        rt->SetAnchoredPosition({x, y});
        return rt;
    }
    // Pixels inside [x0, x1) x [y0, y1) brighter than the background.
    int Lit(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                // The sum must exceed 60, so a faint edge pixel of (20, 20, 20) is still taken as
                // background.
                const Rgb p = At(x, y);
                if (p.r + p.g + p.b > 60) ++n;
            }
        return n;
    }
};

TEST_F(UiDrawingTest, ImageWithCanvasGroupAlphaAndFill) {
    Transform* canvas = OverlayCanvas();
    RectTransform* panel = Box(canvas, 0, 0, 64, 64);
    panel->gameObject()->AddComponent<Image>()->color = Color{1, 1, 1, 1};
    // Half alpha over black turns white into 0.5 x 255, about 128.
    panel->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    RectTransform* bar = Box(canvas, 64, 0, 64, 64);
    auto* fill = bar->gameObject()->AddComponent<Image>();
    fill->color = Color{0, 1, 0, 1};
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Horizontal;
    // Half of the 64 pixels are filled from the left: x 64 to 96 is green, so 80 is lit and 112 is
    // not.
    fill->SetFillAmount(0.5f);
    Draw();
    EXPECT_TRUE(Near(At(32, 32), {128, 128, 128}));
    EXPECT_TRUE(Near(At(64 + 16, 32), {0, 255, 0}));
    EXPECT_TRUE(Near(At(64 + 48, 32), {0, 0, 0}));
    EXPECT_TRUE(Near(At(32, 96), {0, 0, 0}));
}

TEST_F(UiDrawingTest, RectMaskClipsWhatIsBelowIt) {
    Transform* canvas = OverlayCanvas();
    RectTransform* mask = Box(canvas, 32, 32, 64, 64);
    mask->gameObject()->AddComponent<RectMask>();
    // The offset is relative to the mask at 32, 32, so the image starts at 0, 0 and would cover
    // the whole 128 x 128 screen if it were not clipped.
    RectTransform* big = Box(mask, -32, -32, 128, 128);
    big->gameObject()->AddComponent<Image>()->color = Color{1, 0, 0, 1};
    Draw();
    EXPECT_TRUE(Near(At(64, 64), {255, 0, 0}));
    EXPECT_TRUE(Near(At(16, 64), {0, 0, 0}));
    EXPECT_TRUE(Near(At(64, 110), {0, 0, 0}));
    // An exact count: the mask's edges fall on whole pixels, and a row too many or too few would
    // show.
    EXPECT_EQ(Lit(0, 0, width, height), 64 * 64);
}

TEST_F(UiDrawingTest, TextInkStaysInsideItsRectAndChineseGlyphsDraw) {
    // The glyphs come from a system font, so a machine without one skips the test rather than
    // fails it.
    if (FreeTypeFont::FindSystemFont().empty()) GTEST_SKIP() << "fonts-wqy-microhei is not installed";
    Transform* canvas = OverlayCanvas();
    struct Case {
        const char* text;
        int minimumInk;
    };
    // The least number of bright pixels that counts as a drawn glyph; a blank label would
    // otherwise pass the check for ink outside the box.
    const Case cases[] = {{"Hello", 80}, {"行", 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RectTransform* box = Box(canvas, 20, 40, 88, 48);
        auto* label = box->gameObject()->AddComponent<Text>();
        label->SetText(c.text);
        label->fontSize = 32;
        label->alignment = TextAnchor::MiddleCenter;
        Draw();
        // The same rectangle as the box: 20 + 88 = 108 and 40 + 48 = 88.
        const int inside = Lit(20, 40, 108, 88);
        EXPECT_GE(inside, c.minimumInk);
        EXPECT_EQ(Lit(0, 0, width, height), inside);  // nothing outside the label's rectangle
        // Removed at once, so the next text is not counted together with this one.
        Object::DestroyImmediate(box->gameObject());
    }
}

// Labels keep their drawn glyphs between frames: every change still shows in the next frame.
TEST_F(UiDrawingTest, AnUnchangedLabelKeepsItsGlyphsAndEveryChangeShows) {
    if (FreeTypeFont::FindSystemFont().empty()) GTEST_SKIP() << "fonts-wqy-microhei is not installed";
    Transform* canvas = OverlayCanvas();
    RectTransform* box = Box(canvas, 0, 0, 64, 48);
    // Added before the first draw, so that fading later changes only its alpha.
    box->gameObject()->AddComponent<CanvasGroup>();
    auto* label = box->gameObject()->AddComponent<Text>();
    label->SetText("W");
    label->fontSize = 32;
    label->alignment = TextAnchor::MiddleCenter;
    Draw();
    const int one = Lit(0, 0, 64, 48);
    // Without some ink here, the equal counts below would hold for a label that never draws.
    ASSERT_GT(one, 20);
    Draw();
    EXPECT_EQ(Lit(0, 0, 64, 48), one);  // kept
    // Moves by the box's full width, so the old and new regions do not overlap and leftover glyphs
    // would be counted.
    box->SetAnchoredPosition({64, 0});
    Draw();
    EXPECT_EQ(Lit(0, 0, 64, 48), 0);  // moved
    // The same count as before shows that the glyphs moved whole, without being clipped or
    // changed.
    EXPECT_EQ(Lit(64, 0, 128, 48), one);
    label->SetText("WW");
    Draw();
    // Two letters need clearly more ink than one, but not exactly double.
    EXPECT_GT(Lit(64, 0, 128, 48), one + one / 2);  // new text
    // The text itself stays unchanged, so kept glyphs must still follow the group's alpha.
    box->gameObject()->GetComponent<CanvasGroup>()->SetAlpha(0);
    Draw();
    EXPECT_EQ(Lit(0, 0, width, height), 0);  // faded out
}

TEST_F(UiDrawingTest, WorldSpaceCanvasDrawsInTheScene) {
    MakeCamera();
    GameObject* go = GameObject::Create("World Canvas");
    auto* canvas = go->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::WorldSpace;
    // Fetched after the canvas is added; the cast needs the object's transform to be a
    // RectTransform by then.
    auto* rt = dynamic_cast<RectTransform*>(go->transform());
    // Sizes are world units here, not pixels: one unit is half the width of the view.
    rt->SetSizeDelta({1, 1});
    rt->SetPosition({0, 0, 5});
    RectTransform* child = RectTransform::Create("Image", go->transform());
    child->SetSizeDelta({1, 1});
    child->gameObject()->AddComponent<Image>()->color = Color{0, 0, 1, 1};
    Draw();
    EXPECT_TRUE(Near(Centre(), {0, 0, 255}));
    // Pixel 4 lies at about -0.94 in the view, outside the image, which reaches only from -0.5 to
    // 0.5.
    EXPECT_TRUE(Near(At(4, 4), {0, 0, 0}));
}

}  // namespace
}  // namespace windowtest
