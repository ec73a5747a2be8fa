/*
 * Checks that a layout group places its active children one after another from the padded top left
 * corner, along either axis, without resizing them. Each case builds its own canvas, list and
 * children, calls Layout() directly and compares anchored positions.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/ui/UiFixture.h"

namespace {

class LayoutGroupTest : public uitest::UiTest {};

TEST_F(LayoutGroupTest, ActiveChildrenLineUpFromTheTopLeftKeepingTheirSizes) {
    struct Case {
        engine::LayoutAxis axis;
        // Measured from the parent's top left with y upwards, so moving down is negative.
        // Vertically, the second active child is centred at 20 padding + 30 first child + 5
        // spacing + 20 half its height, which gives -75.
        engine::Vector2 second, third;  // anchored positions (pivot at the centre)
    };
    const Case cases[] = {
        {engine::LayoutAxis::Vertical, {10 + 50, -(20 + 30 + 5 + 20)}, {10 + 30, -(20 + 30 + 5 + 40 + 5 + 15)}},
        {engine::LayoutAxis::Horizontal, {10 + 60 + 5 + 50, -(20 + 20)}, {10 + 60 + 5 + 100 + 5 + 30, -(20 + 15)}},
    };
    for (const Case& c : cases) {
        engine::Canvas* canvas = MakeCanvas();
        engine::RectTransform* list = engine::RectTransform::Create("List", canvas->transform());
        list->SetSizeDelta({400, 400});
        auto* group = list->gameObject()->AddComponent<engine::LayoutGroup>();
        group->axis = c.axis;
        group->spacing = 5;
        group->padding = {10, 20};
        const engine::Vector2 sizes[] = {{60, 30}, {77, 77}, {100, 40}, {60, 30}};
        std::vector<engine::RectTransform*> children;
        // The children start at (300, 300), away from the expected places, so a layout that moved
        // nothing would fail.
        for (engine::Vector2 size : sizes) children.push_back(MakeImage("Child", list, {300, 300}, size)->rectTransform());
        children[1]->gameObject()->SetActive(false);  // takes no room
        group->Layout();
        EXPECT_EQ(children[0]->AnchorMin(), (engine::Vector2{0, 1}));
        EXPECT_EQ(children[2]->SizeDelta(), (engine::Vector2{100, 40})) << "sizes are kept";
        EXPECT_EQ(children[2]->AnchoredPosition(), c.second);
        EXPECT_EQ(children[3]->AnchoredPosition(), c.third);
        engine::Object::DestroyImmediate(canvas->gameObject());
    }
}

}  // namespace
