// The game's executable, run from outside as the test scripts run it.
#include "core/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// Runs through the shell, so the caller must quote arguments that contain spaces. Returns standard
// output and errors merged; the exit status is dropped, and a pipe that can't be opened gives an
// empty string.
std::string RunGame(const std::string& arguments) {
    const std::string command = std::string("'") + QV_GAME_EXE + "' " + arguments + " 2>&1";
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
        ::pclose(pipe);
    }
    return output;
}

TEST(GameExecutable, TheDataDirOptionChoosesTheDataFolder) {
    qv::test::TempFolder temp;
    // The space shows that the path arrives as one argument. The test doesn't create this folder
    // itself.
    const std::filesystem::path folder = temp.Path() / "player data";
    const std::string output = RunGame("--headless --frames 120 --data-dir '" + folder.string() + "'");
    EXPECT_TRUE(std::filesystem::is_directory(folder)) << "the data folder is the one given\n" << output;
    EXPECT_TRUE(std::filesystem::exists(folder / "SaveData.json")) << output;
}

}  // namespace
