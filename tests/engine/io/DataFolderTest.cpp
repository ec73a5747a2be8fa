/*
 * Checks which folder is chosen for saved data, from the command line, the environment or the home
 * folder, and what happens when that folder is first used. Environment variables and the chosen
 * path belong to the whole process, so each test works in a temporary home folder and the old
 * values are put back afterwards. Asking for the path is more than a lookup: it also creates the
 * folder, and by the time it returns, leftovers of ended runs have been cleared away.
 */
#include "engine/io/DataFolder.h"

#include "engine/core/Debug.h"
#include "engine/io/File.h"
#include "engine/io/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace DataFolder = engine::DataFolder;
using engine::test::TempFolder;

namespace {

// Sets or clears an environment variable for the test's duration.
class ScopedVariable {
public:
    // Keeps the name as a bare pointer, so it must outlive this object; the tests pass literals.
    // The old value is copied, because what getenv returns may not survive a later setenv. A null
    // value removes the variable.
    ScopedVariable(const char* name, const char* value) : name(name) {
        if (const char* old = std::getenv(name)) previous = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    // Nested objects for one variable are destroyed in reverse order, so each puts back what the
    // one outside it had set.
    ~ScopedVariable() {
        if (previous)
            ::setenv(name, previous->c_str(), 1);
        else
            ::unsetenv(name);
    }

private:
    const char* name;
    // Empty when the variable did not exist, which is different from existing with an empty value
    // and decides between setting and removing it.
    std::optional<std::string> previous;
};

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override { DataFolder::SetPath(""); }
    void TearDown() override { DataFolder::SetPath(""); }

    std::string In(const std::string& name) const { return (folder / name).string(); }

    // Comes first because the home variable below is set from its path. Destruction runs in
    // reverse, so the variables are restored before the folder object goes.
    TempFolder folder;
    ScopedVariable home{"HOME", folder.Path().c_str()};
    ScopedVariable xdg{"XDG_DATA_HOME", nullptr};
    ScopedVariable variable{"QUORVANE_DATA_DIR", nullptr};
};

}  // namespace

TEST_F(DataFolderTest, DefaultsToTheHomeDataFolderAndCreatesIt) {
    EXPECT_EQ(DataFolder::Path(), In(".local/share/quorvane"));
    EXPECT_TRUE(std::filesystem::is_directory(DataFolder::Path()));
}

TEST_F(DataFolderTest, OverridesTakePrecedenceInOrder) {
    const std::string xdgFolder = In("xdg");
    // Hides the fixture's setting of the same variable for this test. Each source added from here
    // on must win over those before it: XDG folder, own variable, command line, then a direct
    // SetPath.
    ScopedVariable xdgSet("XDG_DATA_HOME", xdgFolder.c_str());
    DataFolder::SetPath("");
    EXPECT_EQ(DataFolder::Path(), In("xdg/quorvane"));

    const std::string fromVariable = In("variable");
    ScopedVariable variableSet("QUORVANE_DATA_DIR", fromVariable.c_str());
    DataFolder::SetPath("");
    EXPECT_EQ(DataFolder::Path(), fromVariable);

    const std::string flag = "--data-dir=" + In("flag/");
    const char* argv[] = {"quorvane", "--frames", "3", flag.c_str()};
    EXPECT_TRUE(DataFolder::ConfigureFromCommandLine(4, argv));
    EXPECT_EQ(DataFolder::Path(), In("flag")) << "trailing slash dropped";
    EXPECT_TRUE(std::filesystem::is_directory(In("flag")));

    DataFolder::SetPath(In("set"));
    EXPECT_EQ(DataFolder::Path(), In("set"));
}

// The XDG rules call relative paths invalid, so the choice falls back to the home folder and does
// not depend on the current directory.
TEST_F(DataFolderTest, RelativeXdgDataHomeIsIgnored) {
    ScopedVariable xdgSet("XDG_DATA_HOME", "relative/data");
    DataFolder::SetPath("");
    EXPECT_EQ(DataFolder::Path(), In(".local/share/quorvane"));
}

TEST_F(DataFolderTest, FlagWithSeparateValueAndRelativeFolder) {
    const auto previous = std::filesystem::current_path();
    // The relative "saves" is meant from here. The path is read before the old directory is
    // restored, and the check comes last, so a failure does not leave later tests in the temporary
    // folder.
    std::filesystem::current_path(folder.Path());
    const char* argv[] = {"quorvane", "--data-dir", "saves", "--seed", "4"};
    EXPECT_TRUE(DataFolder::ConfigureFromCommandLine(5, argv));
    const std::string path = DataFolder::Path();
    std::filesystem::current_path(previous);
    // The current directory is reported with symbolic links resolved, so the expected path has to
    // be resolved as well.
    EXPECT_EQ(path, (std::filesystem::canonical(folder.Path()) / "saves").string());
}

TEST_F(DataFolderTest, FlagWithoutFolderIsAnErrorAndChangesNothing) {
    engine::LogCapture capture;
    // Covers both ways to leave the folder out: nothing after the flag, and nothing after the
    // equals sign.
    const char* argv[] = {"quorvane", "--data-dir"};
    EXPECT_FALSE(DataFolder::ConfigureFromCommandLine(2, argv));
    const char* argvEmpty[] = {"quorvane", "--data-dir="};
    EXPECT_FALSE(DataFolder::ConfigureFromCommandLine(2, argvEmpty));
    EXPECT_TRUE(capture.Contains("--data-dir needs a folder", engine::LogType::Error));
    EXPECT_EQ(DataFolder::Path(), In(".local/share/quorvane"));
}

TEST_F(DataFolderTest, FolderThatCannotBeCreatedIsLoggedOnce) {
    // An ordinary file where a parent folder is needed makes the creation fail, whatever rights
    // the user running the test has.
    const std::string blocker = In("file");
    { std::FILE* f = std::fopen(blocker.c_str(), "w"); ASSERT_NE(f, nullptr); std::fclose(f); }
    engine::LogCapture capture;
    DataFolder::SetPath(blocker + "/data");
    EXPECT_EQ(DataFolder::Path(), blocker + "/data");
    // A second call must not log again, which is why exactly one entry is expected. The path is
    // still returned after the failure.
    DataFolder::Path();
    EXPECT_EQ(capture.Entries().size(), 1u);
    EXPECT_TRUE(capture.Contains("Could not create the data folder", engine::LogType::Error));
}

TEST_F(DataFolderTest, LeftoversOfEndedRunsAreRemovedWhenTheFolderIsFirstUsed) {
    // Gets the id of a process that has certainly ended, to use in the leftover's name.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // Leaves at once with _exit, so the child runs none of the exit handlers it shares with the
    // test program and writes no buffered output twice.
    if (child == 0) ::_exit(0);
    // Until it is waited for, an ended child still holds its process id and could pass for a
    // running one.
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const auto data = folder / "data";
    std::filesystem::create_directory(data);
    // The process id follows ".tmp" in the name, which ties the file to the run that wrote it.
    const auto leftover = data / (".SaveData.json.tmp" + std::to_string(child) + "-3");
    // Text cut off in the middle, like a write that was interrupted. The finished save file beside
    // it must survive the clearing.
    ASSERT_TRUE(engine::File::WriteAllText(leftover, "{\"saveVer"));
    ASSERT_TRUE(engine::File::WriteAllText(data / "SaveData.json", "{}"));

    DataFolder::SetPath(data.string());
    EXPECT_EQ(DataFolder::Path(), data.string());

    EXPECT_FALSE(std::filesystem::exists(leftover));
    EXPECT_TRUE(engine::File::Exists(data / "SaveData.json"));
}
