// The trash holder: parked objects go with the game scene.
#include "PoolsTestFixture.h"

namespace poolstest {
namespace {

using engine::GameObject;
using engine::Ref;

class TrashManagerTest : public PoolsTest {};

TEST_F(TrashManagerTest, TrashMovesUnderTheHolderAndDeactivatesOnlyWhenAsked) {
    ASSERT_TRUE(LoadGameScene());
    GameObject* stage = Find("Stage");
    GameObject* kept = GameObject::Create("Kept", stage->transform());
    GameObject* disabled = GameObject::Create("Disabled", stage->transform());
    kept->transform()->SetPosition({1, 2, 3});

    TrashManager::Trash(kept, false);
    TrashManager::Trash(disabled->transform(), true);
    // The cast picks the GameObject overload, since a bare nullptr would fit the Transform one as
    // well. The call only has to return without touching anything.
    TrashManager::Trash(static_cast<GameObject*>(nullptr), true);
    EXPECT_EQ(kept->transform()->Parent(), TrashManager::TrashHolder());
    EXPECT_TRUE(kept->ActiveSelf());
    EXPECT_EQ(kept->transform()->Position(), (engine::Vector3{1, 2, 3}));
    EXPECT_EQ(disabled->transform()->Parent(), TrashManager::TrashHolder());
    EXPECT_FALSE(disabled->ActiveSelf());

    // They go with the scene.
    Ref<GameObject> keptRef(kept);
    // The Ref was made while the object was alive, so it can tell that the reload destroyed it.
    // The raw pointer would dangle from here on and must not be read.
    ASSERT_TRUE(LoadGameScene());
    EXPECT_FALSE(keptRef);
}

TEST_F(TrashManagerTest, WithoutAHolderAnObjectOfTheKeptSceneGoesToTheActiveScene) {
    ASSERT_TRUE(LoadGameScene());
    TrashManager::Initialize(nullptr);
    GameObject* pooled = GameObject::Create("Pooled", PoolManager::PoolHolder());
    // As a child of the pool holder the object belongs to the kept scene, so clearing its parent
    // is not enough; it also has to move to the active scene.
    TrashManager::Trash(pooled, true);
    EXPECT_EQ(pooled->transform()->Parent(), nullptr);
    EXPECT_EQ(pooled->scene(), engine::SceneManager::GetActiveScene());
    EXPECT_FALSE(pooled->ActiveSelf());
}

}  // namespace
}  // namespace poolstest
