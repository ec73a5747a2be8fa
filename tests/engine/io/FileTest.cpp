/*
 * Checks whole-file reads, replacing writes, deletes and the clean-up of leftover temporaries
 * against real files on disk. The tests work in the fixture's folder, and several count its
 * entries afterwards, since a stray temporary would show up as one entry too many. Write failures
 * come from an injected failure, from folder permissions or from targets that cannot be written.
 * The injected failure is state outside the fixture, so teardown clears it.
 */
#include "engine/io/File.h"

#include "engine/io/TempFolder.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

using engine::File::ReadAllText;
using engine::File::WriteAllText;
namespace File = engine::File;
using engine::test::TempFolder;

namespace {

class FileTest : public ::testing::Test {
protected:
    // The armed failure outlives the fixture object. A test that stops at an ASSERT after arming
    // it would otherwise make the first write of the next test fail.
    void TearDown() override { File::ClearInjectedFailure(); }
    TempFolder folder;
};

}  // namespace

TEST_F(FileTest, WritesReadsReplacesAndDeletes) {
    const auto path = folder / "SaveData.json";
    EXPECT_FALSE(File::Exists(path));
    ASSERT_TRUE(WriteAllText(path, "first"));
    // The length is given because the text holds a NUL: 6 + 1 + 8 = 15 bytes. Without it the
    // string would end at "second".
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

    // Armed after the first write, because the failure hits whichever write comes next. The 4 lies
    // well inside the 26 characters of the new text, so the write stops part way.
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
    // Mode 0555 stops entries from being added or renamed in the folder, while reading and listing
    // still work for the checks below.
    ASSERT_EQ(::chmod(folder.Path().c_str(), 0555), 0);

    // Root ignores folder permissions, so the write runs in a child process as an ordinary user.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The order matters: groups and group id go first, because after setuid the process no
        // longer has the right to change them. _exit skips the test framework and the fixture's
        // destructors, which belong to the parent.
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(4);
        // Expectations failing in the child would not reach the parent's results, so the outcome
        // travels as the exit status.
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
    // The one entry is the folder "taken"; EntryCount does not look inside it, so inside.txt adds
    // nothing.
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

TEST_F(FileTest, ASymbolicLinkIsWrittenThroughToItsTarget) {
    const auto elsewhere = folder / "elsewhere";
    std::filesystem::create_directory(elsewhere);
    struct Case {
        const char* name;
        // The first link is the one the test writes to; later ones continue the chain. Relative
        // targets count from the folder that holds the link.
        std::vector<std::pair<std::string, std::string>> links;  // link name -> where it points
        std::string target;                                      // the file that must get the text
    };
    const Case cases[] = {
        {"absolute link", {{"a.json", (elsewhere / "a.json").string()}}, (elsewhere / "a.json").string()},
        {"relative chain", {{"b.json", "b1.json"}, {"b1.json", "elsewhere/b2.json"}}, (elsewhere / "b2.json").string()},
        {"dangling link", {{"c.json", "elsewhere/new.json"}}, (elsewhere / "new.json").string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [link, to] : c.links) std::filesystem::create_symlink(to, folder / link);
        // The dangling case starts without its target, so the first write through the link has to
        // create elsewhere/new.json; the other cases replace an existing file.
        if (std::string(c.name) != "dangling link") {
            ASSERT_TRUE(WriteAllText(c.target, "old"));
        }
        const auto path = folder / c.links.front().first;

        ASSERT_TRUE(WriteAllText(path, "new"));
        ASSERT_TRUE(WriteAllText(path, "newer"));

        // A rename onto the link itself would turn it into a plain file and leave the target old.
        EXPECT_TRUE(std::filesystem::is_symlink(path));
        EXPECT_EQ(ReadAllText(c.target).text, "newer");
        EXPECT_EQ(ReadAllText(path).text, "newer");
    }
    // Nothing but the links, the folder and the targets: no temporary file anywhere.
    std::size_t inElsewhere = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(elsewhere)) ++inElsewhere;
    EXPECT_EQ(inElsewhere, 3u);
    // Four links, a.json, b.json, b1.json and c.json, plus the folder elsewhere.
    EXPECT_EQ(folder.EntryCount(), 5u);
}

TEST_F(FileTest, ALoopOfLinksFailsAndLeavesTheLinks) {
    std::filesystem::create_symlink("b", folder / "a");
    std::filesystem::create_symlink("a", folder / "b");
    const auto result = WriteAllText(folder / "a", "text");
    EXPECT_FALSE(result);
    EXPECT_FALSE(result.error.empty());
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "a"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "b"));
    EXPECT_EQ(folder.EntryCount(), 2u);
}

TEST_F(FileTest, LeftoverTemporariesOfEndedProcessesAreRemoved) {
    // The id of a process that has ended.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) ::_exit(0);
    // Waiting also reaps the child; until then its id would still belong to a zombie process.
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const std::string dead = std::to_string(child);
    const std::string self = std::to_string(::getpid());

    // A leftover is named dot, file name, ".tmp", process id, dash, number. The third file name
    // has dashes and digits of its own, so the id has to be taken from after ".tmp".
    const std::vector<std::string> removed = {".SaveData.json.tmp" + dead + "-1", ".Settings.json.tmp" + dead + "-17",
                                              ".SaveData.json.corrupt-20261227-101010.tmp" + dead + "-2"};
    // Besides files of live processes, these are near misses of the pattern: no leading dot, no
    // number, a number that is not digits, no file name, a letter before the id.
    const std::vector<std::string> kept = {
        "SaveData.json", ".SaveData.json.tmp" + self + "-1",  // this process's own
        ".SaveData.json.tmp1-1",                              // a process that runs
        "SaveData.json.tmp" + dead + "-1", ".SaveData.json.tmp" + dead, ".SaveData.json.tmp" + dead + "-x",
        ".tmp" + dead + "-1", ".SaveData.json.tmpx" + dead + "-1"};
    for (const auto& name : removed) ASSERT_TRUE(WriteAllText(folder / name, "partial"));
    for (const auto& name : kept) ASSERT_TRUE(WriteAllText(folder / name, "kept"));
    // The name fits the pattern, but it is a folder, so it is neither removed nor counted.
    std::filesystem::create_directory(folder / (".Folder.tmp" + dead + "-1"));

    EXPECT_EQ(File::RemoveLeftoverTemporaries(folder.Path()), removed.size());

    for (const auto& name : removed) EXPECT_FALSE(std::filesystem::exists(folder / name)) << name;
    for (const auto& name : kept) EXPECT_TRUE(File::Exists(folder / name)) << name;
    EXPECT_TRUE(std::filesystem::is_directory(folder / (".Folder.tmp" + dead + "-1")));
}
