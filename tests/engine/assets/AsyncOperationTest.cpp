// Failures inside asynchronous work stay with the operation they belong to: a step or a
// completion callback that throws is logged, its operation fails with the reason, and every
// other pending load goes on.
#include "AssetFixture.h"

#include "engine/assets/SceneLoader.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <unistd.h>

namespace assettest {
namespace {

using namespace engine;

// Throws from the constructor, so the failure comes up in the middle of building a scene's
// objects, before there is a component to set fields on.
class Exploding : public Behaviour {
public:
    Exploding() { throw std::runtime_error("the component could not be made"); }
};

class AsyncOperationTest : public AssetTest {
protected:
    void SetUp() override {
        AssetTest::SetUp();
        TypeRegistry::Register<Exploding>("Exploding");
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        root = std::filesystem::temp_directory_path() / ("qv_async_" + std::to_string(::getpid()));
        // Process ids are reused, so a folder left by an earlier run that ended early could
        // otherwise mix its files with these.
        std::filesystem::remove_all(root);
        Write(root, "manifest.json", R"({"assets": {"Broken": {"type": "scene", "path": "Broken.json"},
                                                    "Fine": {"type": "scene", "path": "Fine.json"},
                                                    "Other": {"type": "scene", "path": "Other.json"}}})");
        Write(root, "Broken.json",
              R"({"kind": "scene", "objects": [{"id": 1, "name": "Bomb", "components": [{"id": 2, "type": "Exploding"}]}]})");
        Write(root, "Fine.json", R"({"kind": "scene", "objects": [{"id": 1, "name": "Rock"}]})");
        Write(root, "Other.json", R"({"kind": "scene", "objects": [{"id": 1, "name": "Tree"}]})");
        // Has to follow the base `SetUp`, which points the catalogue at the repository's content;
        // this call replaces that root.
        AssetCatalogue::SetContentRoot(root);
    }
    void TearDown() override {
        // The base class shuts the catalogue down first, so the files are deleted only after
        // nothing is set to read from them.
        AssetTest::TearDown();
        std::filesystem::remove_all(root);
    }

    std::filesystem::path root;
};

// The throwing callback is registered ahead of a counting one on the same operation, so a pump
// that stopped at the first exception would lose the second callback.
TEST_F(AsyncOperationTest, AThrowingCompletionCallbackIsLoggedAndTheOtherLoadsGoOn) {
    LogCapture log;
    SceneLoadOperation first = SceneLoader::LoadSceneAsync("Fine", LoadSceneMode::Additive);
    SceneLoadOperation second = SceneLoader::LoadSceneAsync("Other", LoadSceneMode::Additive);
    int calls = 0;
    first.OnCompleted([] { throw std::runtime_error("listener failed"); });
    first.OnCompleted([&] { ++calls; });
    second.OnCompleted([&] { ++calls; });
    ASSERT_TRUE(RunUntil([&] { return first.IsDone() && second.IsDone(); }));
    // A listener's exception does not count against the load itself: the scene did load, so the
    // status stays `Succeeded`.
    EXPECT_EQ(first.Status(), AsyncStatus::Succeeded);
    EXPECT_EQ(second.Status(), AsyncStatus::Succeeded);
    // One count from the second callback of `first` and one from `second`, 1 + 1 = 2. A lower
    // number means an exception cut off a callback, a higher one that a callback ran twice.
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(log.Contains("completion callback failed: listener failed", LogType::Error));

    // The exception is raised inside this very call, so it must be caught there as well and not
    // only in the pump's frame step; otherwise it would end the test.
    first.OnCompleted([] { throw std::runtime_error("late listener failed"); });  // done: runs at once
    EXPECT_TRUE(log.Contains("late listener failed", LogType::Error));
}

// Puts two failures beside one healthy load: a scene whose component throws, and a bare step added
// to the pump by hand. `Fine` is requested after `Broken` to show that a failed load gives up its
// place in the queue.
TEST_F(AsyncOperationTest, AThrowingStepFailsItsOwnLoadOnly) {
    LogCapture log;
    SceneLoadOperation broken = SceneLoader::LoadSceneAsync("Broken", LoadSceneMode::Additive);
    SceneLoadOperation after = SceneLoader::LoadSceneAsync("Fine", LoadSceneMode::Additive);
    // The state is created here so the test can look at it directly; the pump must write the
    // step's failure into this object.
    auto owner = std::make_shared<detail::AsyncState>();
    detail::AsyncPump::Add([]() -> bool { throw std::runtime_error("step failed"); }, owner);
    ASSERT_TRUE(RunUntil([&] { return broken.IsDone() && after.IsDone(); }));
    EXPECT_EQ(broken.Status(), AsyncStatus::Failed);
    // The text is the exception's own `what()`, carried over unchanged from the `Exploding`
    // constructor.
    EXPECT_EQ(broken.Error(), "the component could not be made");
    EXPECT_EQ(after.Status(), AsyncStatus::Succeeded) << "the failed load no longer holds the loads behind it";
    EXPECT_NE(SceneManager::GetSceneByName("Fine"), nullptr);
    EXPECT_TRUE(owner->done);
    EXPECT_EQ(owner->status, AsyncStatus::Failed);
    EXPECT_EQ(owner->error, "step failed");
    // A step that throws must be removed like one that finished. If it stayed, it would throw
    // again in each later frame.
    EXPECT_EQ(detail::AsyncPump::Pending(), 0u);
    EXPECT_TRUE(log.Contains("An asynchronous operation failed: step failed", LogType::Error));
}

}  // namespace
}  // namespace assettest
