#pragma once
// The whole generated content in one call: the kit's models, the icons and UI sprites, the
// sounds, the music and every planet of the bake descriptions, with the manifest last.

#include <filesystem>
#include <string>
#include <vector>

namespace content {

struct ContentBuildResult {
    bool ok = true;
    std::size_t assets = 0;
    std::vector<std::string> errors;
};

ContentBuildResult BuildAllContent(const std::filesystem::path& output, const std::vector<std::filesystem::path>& bakeDescriptions);

}  // namespace content
