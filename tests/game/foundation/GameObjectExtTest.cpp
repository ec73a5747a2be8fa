/*
 * Checks layer masks against layer numbers, then builds a small hierarchy to see how layer changes
 * and activation spread through it. SetLayerRecursive goes down from the given object and leaves
 * parents and unrelated roots alone; a null object is accepted without an exception.
 */
#include "foundation/GameObjectExt.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

#include <cstdint>

using engine::GameObject;

namespace {

TEST(GameObjectExt, LayerMaskContainsLayerUsesTheLowestFiveBitsOfTheLayer) {
    constexpr std::int32_t bits0And9 = (1 << 0) | (1 << 9);
    // Layer numbers wrap at 32: 41 and -23 both have 9 in their lowest five bits and so match bit
    // 9, while 32 matches bit 0. INT32_MIN has just bit 31 set, which tests the sign bit.
    const struct {
        std::int32_t mask;
        int layer;
        bool contains;
    } cases[] = {
        {bits0And9, 0, true},  {bits0And9, 9, true},  {bits0And9, 41, true}, {bits0And9, 8, false},
        {bits0And9, 32, true}, {bits0And9, -23, true}, {0, 0, false},        {-1, 17, true},
        {INT32_MIN, 31, true}, {INT32_MIN, 30, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GameObjectExt::LayerMaskContainsLayer(c.mask, c.layer), c.contains)
            << "mask " << c.mask << " layer " << c.layer;
    static_assert(GameObjectExt::LayerMaskContainsLayer(bits0And9, 9));
}

TEST(GameObjectExt, SetLayerRecursiveReachesEveryDescendantAndNullDoesNothing) {
    engine::Application::Shutdown();
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B", a->transform());
    GameObject* c = GameObject::Create("C", b->transform());
    GameObject* d = GameObject::Create("D", a->transform());
    GameObject* other = GameObject::Create("Other");
    GameObjectExt::SetLayerRecursive(a, 5);
    for (GameObject* go : {a, b, c, d}) EXPECT_EQ(go->Layer(), 5) << go->name;
    EXPECT_EQ(other->Layer(), 0);
    GameObjectExt::SetLayerRecursive(b, 7);
    EXPECT_EQ(a->Layer(), 5);
    EXPECT_EQ(c->Layer(), 7);
    EXPECT_NO_THROW(GameObjectExt::SetLayerRecursive(nullptr, 3));

    // c becomes inactive through its parent b.
    GameObjectExt::TrySetActive(b, false);
    EXPECT_FALSE(c->ActiveInHierarchy());
    EXPECT_NO_THROW(GameObjectExt::TrySetActive(nullptr, true));
    engine::Application::Shutdown();
}

}  // namespace
