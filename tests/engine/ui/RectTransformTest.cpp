#include "engine/math/MathExpect.h"
#include "engine/ui/RectTransform.h"
#include "engine/core/EngineFixture.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

// The image's field code is made in its own source.
extern template struct engine::TypeFields<engine::Image>;

using engine::GameObject;
using engine::Ref;
using engine::Rect;
using engine::RectTransform;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
using mathtest::Near;

namespace {

class RectTransformTest : public enginetest::EngineTest {
protected:
    // A 400 x 200 parent with its pivot at its bottom left, at the world origin.
    RectTransform* Parent() {
        RectTransform* p = RectTransform::Create("Parent");
        p->SetPivot({0, 0});
        p->SetSizeDelta({400, 200});
        p->SetLocalPosition({0, 0, 0});
        return p;
    }
};

TEST_F(RectTransformTest, AnchorsPivotAndAnchoredPositionPlaceTheRectangle) {
    struct Case {
        Vector2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
        Rect rect;           // own space
        Vector3 worldBottomLeft;
    };
    const Case cases[] = {
        // Centre anchors, centre pivot: a 100 x 50 box about the parent's centre, moved by (10, 20).
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}, {-50, -25, 100, 50}, {160, 95, 0}},
        // Top-right anchors, pivot at its own top right: hangs inside the corner.
        {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 50}, {-100, -50, 100, 50}, {300, 150, 0}},
        // Stretched over the whole parent with 10-unit margins.
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {-190, -90, 380, 180}, {10, 10, 0}},
        // Stretched horizontally only, 30 high at the bottom, pivot at its bottom.
        {{0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 30}, {-200, 0, 400, 30}, {0, 5, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "rect " << c.rect);
        RectTransform* parent = Parent();
        RectTransform* child = RectTransform::Create("Child", parent);
        child->SetAnchorMin(c.anchorMin);
        child->SetAnchorMax(c.anchorMax);
        child->SetPivot(c.pivot);
        child->SetSizeDelta(c.sizeDelta);
        child->SetAnchoredPosition(c.anchored);
        EXPECT_EQ(child->rect(), c.rect);
        EXPECT_TRUE(Near(child->AnchoredPosition(), c.anchored));
        const auto corners = child->GetWorldCorners();
        EXPECT_TRUE(Near(corners[0], c.worldBottomLeft));
        EXPECT_TRUE(Near(corners[2], c.worldBottomLeft + Vector3{c.rect.width, c.rect.height, 0}));
    }
}

TEST_F(RectTransformTest, ChildrenKeepTheirAnchoredPlaceWhenAParentRectChanges) {
    RectTransform* parent = Parent();
    // Stretched child with margins, and a corner-anchored grandchild inside it.
    RectTransform* stretched = RectTransform::Create("Stretched", parent);
    stretched->SetAnchorMin({0, 0});
    stretched->SetAnchorMax({1, 1});
    stretched->SetSizeDelta({-20, -20});
    RectTransform* corner = RectTransform::Create("Corner", stretched);
    corner->SetAnchorMin({1, 1});
    corner->SetAnchorMax({1, 1});
    corner->SetPivot({1, 1});
    corner->SetSizeDelta({20, 20});
    corner->SetAnchoredPosition({-5, -5});

    parent->SetSizeDelta({600, 300});
    EXPECT_EQ(stretched->rect(), (Rect{-290, -140, 580, 280}));
    EXPECT_TRUE(Near(stretched->AnchoredPosition(), {0, 0}));
    EXPECT_TRUE(Near(corner->AnchoredPosition(), {-5, -5}));
    EXPECT_TRUE(Near(corner->GetWorldCorners()[2], {585, 285, 0}));

    // Moving the parent's pivot moves its rectangle about its position; the children follow it.
    parent->SetPivot({0.5f, 0.5f});
    EXPECT_TRUE(Near(parent->AnchoredPosition(), {0, 0}));
    EXPECT_TRUE(Near(corner->GetWorldCorners()[2], {285, 135, 0}));

    // Anchors of the child change, its anchored position stays.
    stretched->SetAnchorMax({0.5f, 1});
    EXPECT_TRUE(Near(stretched->AnchoredPosition(), {0, 0}));
    EXPECT_EQ(stretched->rect().width, 280);
}

TEST_F(RectTransformTest, AnchoredPositionAndLocalPositionStayOneValue) {
    RectTransform* parent = Parent();
    RectTransform* child = RectTransform::Create("Child", parent);
    // A new child sits at anchored position zero: the parent's centre.
    EXPECT_TRUE(Near(child->AnchoredPosition(), {0, 0}));
    EXPECT_TRUE(Near(child->LocalPosition(), {200, 100, 0}));

    child->SetLocalPosition({250, 130, 7});  // through the plain transform
    EXPECT_TRUE(Near(child->AnchoredPosition(), {50, 30}));
    EXPECT_TRUE(Near(child->AnchoredPosition3D(), {50, 30, 7}));
    child->SetAnchoredPosition3D({-10, 0, 2});
    EXPECT_TRUE(Near(child->LocalPosition(), {190, 100, 2}));
}

TEST_F(RectTransformTest, ReparentingKeepsTheAnchoredPositionOrTheWorldPosition) {
    RectTransform* a = Parent();
    RectTransform* b = RectTransform::Create("B");
    b->SetSizeDelta({1000, 1000});
    b->SetLocalPosition({-500, 0, 0});
    RectTransform* child = RectTransform::Create("Child", a);
    child->SetAnchoredPosition({15, 25});

    child->SetParent(b, false);
    EXPECT_TRUE(Near(child->AnchoredPosition(), {15, 25}));
    EXPECT_TRUE(Near(child->Position(), {-485, 25, 0}));

    const Vector3 world = child->Position();
    child->SetParent(a, true);
    EXPECT_TRUE(Near(child->Position(), world));
    EXPECT_TRUE(Near(child->AnchoredPosition(), {-685, -75}));
}

TEST_F(RectTransformTest, ConvertingAPlainTransformKeepsItsPlaceAndChildren) {
    GameObject* go = GameObject::Create("Plain");
    GameObject* kid = GameObject::Create("Kid", go->transform());
    go->transform()->SetLocalPosition({3, 4, 5});
    go->transform()->SetLocalScale({2, 2, 2});
    const Ref<Transform> old(go->transform());

    RectTransform* rt = go->AddComponent<RectTransform>();
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(go->transform(), rt);
    EXPECT_FALSE(old);  // the plain transform is gone
    EXPECT_TRUE(Near(rt->LocalPosition(), {3, 4, 5}));
    EXPECT_EQ(kid->transform()->Parent(), rt);
    EXPECT_TRUE(Near(kid->transform()->Position(), {3, 4, 5}));
    EXPECT_EQ(go->GetComponent<RectTransform>(), rt);
    EXPECT_EQ(go->AddComponent<RectTransform>(), rt);  // once only
    EXPECT_EQ(go->ComponentCount(), 1);
}

TEST_F(RectTransformTest, CopiesOfUiObjectsKeepTheirLayout) {
    engine::TypeRegistry::Register<engine::Image>("Image");
    RectTransform* panel = Parent();
    RectTransform* icon = RectTransform::Create("Icon", panel);
    icon->SetAnchorMin({1, 0});
    icon->SetAnchorMax({1, 1});
    icon->SetPivot({1, 0.5f});
    icon->SetSizeDelta({40, -10});
    icon->SetAnchoredPosition({-5, 3});
    icon->gameObject()->AddComponent<engine::Image>();
    GameObject* plainChild = GameObject::Create("Plain", icon);  // a plain object inside stays plain
    // A component that needs a rectangle converts a plain object when it is copied.
    GameObject* late = GameObject::Create("Late", panel);
    late->AddComponent<engine::Image>();

    RectTransform* holder = RectTransform::Create("Holder");
    holder->SetSizeDelta({400, 200});
    GameObject* copy = engine::Instantiate(panel->gameObject(), holder);
    ASSERT_NE(copy, nullptr);
    auto* copyPanel = dynamic_cast<RectTransform*>(copy->transform());
    ASSERT_NE(copyPanel, nullptr);
    EXPECT_EQ(copyPanel->Parent(), holder);
    EXPECT_EQ(copyPanel->rect(), panel->rect());
    ASSERT_EQ(copyPanel->ChildCount(), 2);
    auto* copyIcon = dynamic_cast<RectTransform*>(copyPanel->GetChild(0));
    ASSERT_NE(copyIcon, nullptr);
    EXPECT_TRUE(Near(copyIcon->AnchorMin(), {1, 0}));
    EXPECT_TRUE(Near(copyIcon->Pivot(), {1, 0.5f}));
    EXPECT_EQ(copyIcon->rect(), icon->rect());
    EXPECT_TRUE(Near(copyIcon->AnchoredPosition(), {-5, 3}));
    EXPECT_NE(copyIcon->gameObject()->GetComponent<engine::Image>(), nullptr);
    ASSERT_EQ(copyIcon->ChildCount(), 1);
    EXPECT_EQ(typeid(*copyIcon->GetChild(0)), typeid(Transform));
    EXPECT_NE(dynamic_cast<RectTransform*>(copyPanel->GetChild(1)), nullptr);
    (void)plainChild;
}

}  // namespace
