#pragma once
// Fixture of the asset tests: a clean world and asset system around each test, the engine's and
// the test's types registered, and the content folder of the repository (or a temporary one) as
// content root.

#include "AssetTypes.h"
#include "engine/core/EngineFixture.h"

#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/EngineTypes.h"
#include "engine/core/Application.h"
#include "engine/io/File.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace assettest {

class AssetTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::AssetCatalogue::Shutdown();
        engine::RegisterEngineTypes();
        RegisterTypes();
        engine::AssetCatalogue::SetContentRoot(QV_CONTENT_DIR);
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::AssetCatalogue::Shutdown();
    }

    // Runs frames until the condition holds (at most `limit` frames); false when it never did.
    static bool RunUntil(const std::function<bool()>& condition, int limit = 20) {
        for (int i = 0; i < limit; ++i) {
            if (condition()) return true;
            Step();
        }
        return condition();
    }

    // Writes a file under a content folder, making its folders.
    static void Write(const std::filesystem::path& root, const std::string& relative, const std::string& text) {
        const auto path = root / relative;
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(engine::File::WriteAllText(path, text, engine::FileSync::Skip));
    }
};

}  // namespace assettest
