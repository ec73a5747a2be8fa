/*
 * Drives a slider and a toggle with simulated touches and with direct calls, then checks the
 * value, the visuals and the events together. Input is queued first and takes effect in Step, so
 * results are read after it. Both controls offer a silent setter that updates the visuals without
 * an event.
 */
#include "engine/math/MathExpect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiFixture.h"

#include <vector>

using engine::Image;
using engine::InputEvent;
using engine::RectTransform;
using engine::Slider;
using engine::SliderDirection;
using engine::Toggle;
using mathtest::Near;

namespace {

class ControlsTest : public uitest::UiTest {};

TEST_F(ControlsTest, ASliderTakesItsValueFromThePointerAndShowsItThroughItsRects) {
    // The track spans x = -200 to 200 around the centre, so a pointer at x stands for (x + 200) /
    // 400.
    Image* track = MakeImage("Track", MakeCanvas()->transform(), {0, 0}, {400, 40});
    auto* slider = track->gameObject()->AddComponent<Slider>();
    // The area stretches over the whole track, so anchors inside it from 0 to 1 match the slider's
    // normalized value. The slider moves the anchors of the fill and the handle, not their sizes.
    RectTransform* area = RectTransform::Create("FillArea", track->transform());
    area->SetAnchorMin({0, 0});
    area->SetAnchorMax({1, 1});
    area->SetSizeDelta({0, 0});
    RectTransform* fill = RectTransform::Create("Fill", area);
    fill->SetSizeDelta({0, 0});
    RectTransform* handle = RectTransform::Create("Handle", area);
    handle->SetSizeDelta({20, 0});
    slider->fillRect = fill;
    slider->handleRect = handle;
    std::vector<float> changes;
    const auto token = slider->onValueChanged.Subscribe([&](float v) { changes.push_back(v); });

    // Pressing at three quarters of the track, then dragging without a threshold.
    input.Push(InputEvent::TouchDown(1, Screen(100, 0)));
    Step();
    EXPECT_FLOAT_EQ(slider->Value(), 0.75f);
    EXPECT_TRUE(Near(fill->AnchorMax(), {0.75f, 1}));
    EXPECT_TRUE(Near(handle->AnchorMin(), {0.75f, 0.5f}));  // along its axis only
    // The right edge lies 100 to the right of the screen's centre at (540, 960), and the top is
    // half the track's height of 40 above it.
    EXPECT_TRUE(Near(fill->GetWorldCorners()[2], {540 + 100, 960 + 20, 0}, 1e-3f));
    input.Push(InputEvent::TouchMove(1, Screen(-195, 0)));
    Step();
    // (-195 + 200) / 400 = 0.0125; a drag threshold would have spoiled this exact value.
    EXPECT_NEAR(slider->Value(), 0.0125f, 1e-5f);
    input.Push(InputEvent::TouchMove(1, Screen(-900, 0)));  // clamped at the end
    Step();
    input.Push(InputEvent::TouchUp(1, Screen(-900, 0)));
    Step(2);
    EXPECT_FLOAT_EQ(slider->Value(), 0);
    // One event each for 0.75, 0.0125 and 0; the release adds none.
    EXPECT_EQ(changes.size(), 3u);

    slider->SetValueWithoutNotify(0.5f);
    EXPECT_FLOAT_EQ(slider->Value(), 0.5f);
    EXPECT_TRUE(Near(fill->AnchorMax(), {0.5f, 1}));
    EXPECT_EQ(changes.size(), 3u);
    slider->SetValue(0.5f);  // unchanged: no event
    EXPECT_EQ(changes.size(), 3u);

    slider->minValue = 0;
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    slider->SetValue(7.6f);
    // The value is rounded to 8 here, and 42 is then held at the maximum of 10.
    EXPECT_FLOAT_EQ(slider->Value(), 8);
    slider->SetValue(42);
    EXPECT_FLOAT_EQ(slider->Value(), 10);
    EXPECT_FLOAT_EQ(slider->NormalizedValue(), 1);

    slider->direction = SliderDirection::RightToLeft;
    slider->SetValue(2);
    // 2 of 10 is 0.2, measured from the right: the fill runs from 0.8 to 1.
    EXPECT_TRUE(Near(fill->AnchorMin(), {0.8f, 0}));
    EXPECT_TRUE(Near(fill->AnchorMax(), {1, 1}));
}

TEST_F(ControlsTest, AToggleFlipsOnClickAndShowsItsCheckMark) {
    Image* box = MakeImage("Box", MakeCanvas()->transform(), {0, 0}, {80, 80});
    auto* toggle = box->gameObject()->AddComponent<Toggle>();
    Image* check = MakeImage("Check", box->transform(), {0, 0}, {40, 40});
    // Keeps the mark out of hit tests, so the tap lands on the box itself.
    check->raycastTarget = false;
    toggle->graphic = check;
    std::vector<bool> changes;
    const auto token = toggle->onValueChanged.Subscribe([&](bool on) { changes.push_back(on); });

    input.Push(InputEvent::TouchDown(1, Screen(0, 0)));
    input.Push(InputEvent::TouchUp(1, Screen(0, 0)));
    Step(2);
    // The toggle starts switched on, so the first click turns it off.
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_FALSE(check->Enabled());
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(check->Enabled());
    EXPECT_EQ(changes, (std::vector<bool>{false}));
    toggle->interactable = false;
    input.Push(InputEvent::TouchDown(1, Screen(0, 0)));
    input.Push(InputEvent::TouchUp(1, Screen(0, 0)));
    Step(2);
    EXPECT_TRUE(toggle->IsOn());
    // Being not interactable stops the taps above, but code can still change the value and the
    // event still fires.
    toggle->SetIsOn(false);
    EXPECT_EQ(changes, (std::vector<bool>{false, false}));
}

}  // namespace
