#include "engine/io/File.h"

#include "engine/io/TempFolder.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

using engine::File::ReadAllText;
using engine::File::WriteAllText;
namespace File = engine::File;
using engine::test::TempFolder;

namespace {

class FileTest : public ::testing::Test {
protected:
    void TearDown() override { File::ClearInjectedFailure(); }
    TempFolder folder;
};

}  // namespace

TEST_F(FileTest, WritesReadsReplacesAndDeletes) {
    const auto path = folder / "SaveData.json";
    EXPECT_FALSE(File::Exists(path));
    ASSERT_TRUE(WriteAllText(path, "first"));
    ASSERT_TRUE(WriteAllText(path, std::string("second\0with nul", 15)));
    EXPECT_TRUE(File::Exists(path));
    const auto read = ReadAllText(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(read.text, std::string("second\0with nul", 15));
    EXPECT_EQ(folder.EntryCount(), 1u) << "no temporary file is left behind";

    ASSERT_TRUE(File::Delete(path));
    EXPECT_FALSE(File::Exists(path));
    EXPECT_TRUE(File::Delete(path)) << "a missing file counts as deleted";
    EXPECT_FALSE(File::Exists(folder.Path())) << "a folder is not a file";
}

TEST_F(FileTest, WriteWithoutSyncStillReplacesTheFile) {
    const auto path = folder / "bench.json";
    ASSERT_TRUE(WriteAllText(path, "old", engine::FileSync::Skip));
    ASSERT_TRUE(WriteAllText(path, "new", engine::FileSync::Skip));
    EXPECT_EQ(ReadAllText(path).text, "new");
}

TEST_F(FileTest, ReadingAMissingFileReturnsTheError) {
    const auto read = ReadAllText(folder / "missing.json");
    EXPECT_FALSE(read);
    EXPECT_NE(read.error.find("missing.json"), std::string::npos);
    EXPECT_NE(read.error.find("No such file"), std::string::npos);
}

TEST_F(FileTest, InjectedFailureMidWriteKeepsTheOldFile) {
    const auto path = folder / "SaveData.json";
    ASSERT_TRUE(WriteAllText(path, "old content"));

    File::FailNextWriteAfter(4);
    const auto result = WriteAllText(path, "new content that is longer");
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find("injected write failure"), std::string::npos);
    EXPECT_EQ(ReadAllText(path).text, "old content");
    EXPECT_EQ(folder.EntryCount(), 1u) << "the temporary file is removed";

    EXPECT_TRUE(WriteAllText(path, "next")) << "the hook fails one write only";
    EXPECT_EQ(ReadAllText(path).text, "next");
}

TEST_F(FileTest, InjectedFailureOnAFirstWriteCreatesNoFile) {
    const auto path = folder / "new.json";
    File::FailNextWriteAfter(0);
    EXPECT_FALSE(WriteAllText(path, "content"));
    EXPECT_FALSE(File::Exists(path));
    EXPECT_EQ(folder.EntryCount(), 0u);
}

TEST_F(FileTest, ReadOnlyFolderKeepsTheOldFileAndReportsTheError) {
    const auto path = folder / "Settings.json";
    ASSERT_TRUE(WriteAllText(path, "old"));
    ASSERT_EQ(::chmod(folder.Path().c_str(), 0555), 0);

    // Root ignores folder permissions, so the write runs in a child process as an ordinary user.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(4);
        const auto result = WriteAllText(path, "new");
        ::_exit(result ? 1 : result.error.find("Permission denied") != std::string::npos ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 4) GTEST_SKIP() << "could not drop root rights";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the write succeeded, 2: another error";
    EXPECT_EQ(ReadAllText(path).text, "old");
    EXPECT_EQ(folder.EntryCount(), 1u);
}

TEST_F(FileTest, FailedRenameLeavesTheTargetAndNoTemporaryFile) {
    // A non-empty folder at the target cannot be replaced by a file.
    const auto target = folder / "taken";
    std::filesystem::create_directory(target);
    ASSERT_TRUE(WriteAllText(target / "inside.txt", "kept"));

    const auto result = WriteAllText(target, "text");
    EXPECT_FALSE(result);
    EXPECT_FALSE(result.error.empty());
    EXPECT_TRUE(std::filesystem::is_directory(target));
    EXPECT_EQ(ReadAllText(target / "inside.txt").text, "kept");
    EXPECT_EQ(folder.EntryCount(), 1u);
}

TEST_F(FileTest, WriteIntoAMissingFolderFails) {
    const auto result = WriteAllText(folder / "no-such-folder" / "file.json", "text");
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find("No such file"), std::string::npos) << result.error;
}

TEST_F(FileTest, DeletingAFolderIsRefused) {
    const auto sub = folder / "sub";
    std::filesystem::create_directory(sub);
    EXPECT_FALSE(File::Delete(sub));
    EXPECT_TRUE(std::filesystem::is_directory(sub));
}
