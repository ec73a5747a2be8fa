/*
 * Exercises the static Preferences store against a real file in a temporary folder. The fixture
 * points DataFolder at a fresh folder for each test and reloads, so no values leak from one test
 * to the next. Within a test, Save followed by Reload is the way to see what truly reached the
 * file, since Reload drops the values held in memory.
 */
#include "engine/io/Preferences.h"

#include "engine/core/Debug.h"
#include "engine/io/DataFolder.h"
#include "engine/io/File.h"
#include "engine/io/TempFolder.h"

#include <gtest/gtest.h>

using engine::Preferences;
namespace File = engine::File;

namespace {

class PreferencesTest : public ::testing::Test {
protected:
    // The path must be set before Reload, or values could be loaded from the earlier folder.
    void SetUp() override {
        engine::DataFolder::SetPath(folder.Path().string());
        Preferences::Reload();
    }
    // The store and the injected failure outlive the fixture object, so both are reset here. The
    // folder itself is deleted later, when the member is destroyed.
    void TearDown() override {
        File::ClearInjectedFailure();
        engine::DataFolder::SetPath("");
        Preferences::Reload();
    }
    engine::test::TempFolder folder;
};

}  // namespace

TEST_F(PreferencesTest, ValuesSurviveSaveAndReload) {
    EXPECT_FALSE(Preferences::HasKey("level"));
    EXPECT_EQ(Preferences::GetInt("level", 7), 7);
    Preferences::SetInt("level", 12);
    Preferences::SetFloat("volume", 0.1f);
    Preferences::SetString("name", "\xE6\xB0\xB4");
    Preferences::SetInt("replaced", 1);
    // Setting a key with another type moves it: the saved text below has it under "string" and no
    // longer under "int".
    Preferences::SetString("replaced", "now text");
    ASSERT_TRUE(Preferences::Save());
    EXPECT_EQ(Preferences::FilePath(), folder.Path().string() + "/Preferences.json");
    EXPECT_EQ(File::ReadAllText(Preferences::FilePath()).text,
              R"({"int":{"level":12},"float":{"volume":0.1},"string":{"name":"水","replaced":"now text"}})");

    Preferences::SetInt("unsaved", 1);
    Preferences::Reload();
    EXPECT_FALSE(Preferences::HasKey("unsaved"));
    EXPECT_EQ(Preferences::GetInt("level"), 12);
    EXPECT_EQ(Preferences::GetFloat("volume"), 0.1f);
    EXPECT_EQ(Preferences::GetString("name"), "\xE6\xB0\xB4");
    EXPECT_EQ(Preferences::GetString("replaced"), "now text");
    EXPECT_EQ(Preferences::GetFloat("level", -1.0f), -1.0f) << "another type reads as the default";
    EXPECT_EQ(Preferences::GetInt("replaced", -1), -1);
}

TEST_F(PreferencesTest, DeleteKeyAndDeleteAll) {
    Preferences::SetInt("a", 1);
    Preferences::SetInt("b", 2);
    Preferences::DeleteKey("a");
    Preferences::DeleteKey("missing");
    EXPECT_FALSE(Preferences::HasKey("a"));
    EXPECT_TRUE(Preferences::HasKey("b"));
    ASSERT_TRUE(Preferences::Save());

    Preferences::DeleteAll();
    EXPECT_FALSE(Preferences::HasKey("b"));
    ASSERT_TRUE(Preferences::Save());
    Preferences::Reload();
    EXPECT_FALSE(Preferences::HasKey("b"));
    EXPECT_EQ(File::ReadAllText(Preferences::FilePath()).text, R"({"int":{},"float":{},"string":{}})");
}

TEST_F(PreferencesTest, DamagedFileIsLoggedAndStartsEmpty) {
    // A cut-off object, an empty file, and valid JSON that is not an object.
    for (const char* damaged : {"{\"int\":{\"a\":1", "", "[1]"}) {
        ASSERT_TRUE(File::WriteAllText(Preferences::FilePath(), damaged));
        Preferences::Reload();
        // The capture starts after Reload, so the error is expected from HasKey: the file is read
        // on first use.
        engine::LogCapture capture;
        EXPECT_FALSE(Preferences::HasKey("a")) << damaged;
        EXPECT_TRUE(capture.Contains("is damaged", engine::LogType::Error)) << damaged;
    }
    Preferences::SetInt("a", 3);
    ASSERT_TRUE(Preferences::Save());
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("a"), 3);
}

TEST_F(PreferencesTest, WrongValueTypesInTheFileAreDefaults) {
    ASSERT_TRUE(File::WriteAllText(Preferences::FilePath(), R"({"int":{"a":"x","b":4},"float":7,"extra":{}})"));
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("b"), 4);
    // The key exists, so the default 9 is not used; its unreadable value counts as 0. The wrong
    // "float" group and the unknown "extra" don't stop "b" from loading.
    EXPECT_EQ(Preferences::GetInt("a", 9), 0);
}

TEST_F(PreferencesTest, FailedSaveKeepsTheOldFileAndReportsIt) {
    Preferences::SetInt("a", 1);
    ASSERT_TRUE(Preferences::Save());
    Preferences::SetInt("a", 2);
    engine::LogCapture capture;
    // Armed only after the first save has succeeded, so that a good file exists to be kept.
    File::FailNextWriteAfter(3);
    EXPECT_FALSE(Preferences::Save());
    EXPECT_TRUE(capture.Contains("Couldn't save preferences to", engine::LogType::Error));
    // Memory held 2 until here; reading 1 shows that the failed write left the file alone.
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("a"), 1);
}
