#pragma once
// Reads a test fixture from tests/fixtures; gzipped files (".gz") are read decompressed.

#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace engine::test {

inline std::filesystem::path FixturePath(const std::string& relative) {
    return std::filesystem::path(QV_CONTENT_DIR).parent_path() / "tests" / "fixtures" / relative;
}

// The fixture's bytes (decompressed); empty when it cannot be read.
inline std::string ReadFixture(const std::string& relative) {
    std::string bytes;
    gzFile file = gzopen(FixturePath(relative).c_str(), "rb");  // reads plain files as they are
    if (!file) return bytes;
    char buffer[65536];
    int n = 0;
    while ((n = gzread(file, buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<std::size_t>(n));
    gzclose(file);
    return bytes;
}

// The names of the fixtures in a folder of tests/fixtures, in name order.
inline std::vector<std::string> FixtureNames(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(FixturePath(folder)))
        names.push_back(folder + "/" + entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace engine::test
