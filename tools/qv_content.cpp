// The content tool: builds every generated asset of the game into one folder with its own
// manifest (the build's generated content root, read by the catalogue beside content/).
//
//   qv_content OUTPUT_FOLDER [BAKE_DESCRIPTION.json ...]
//
// The art kit (models), the icons and UI sprites, the sounds and the music come from the tables
// in tools/content/; each bake description bakes one planet's level template. Nothing depends on
// the time, the machine or unseeded randomness: the same sources give the same bytes.
#include "content/ContentBuild.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: qv_content OUTPUT_FOLDER [BAKE_DESCRIPTION.json ...]\n", stderr);
        return 2;
    }
    std::vector<std::filesystem::path> descriptions(argv + 2, argv + argc);
    const content::ContentBuildResult result = content::BuildAllContent(argv[1], descriptions);
    for (const std::string& error : result.errors) std::fprintf(stderr, "qv_content: %s\n", error.c_str());
    std::printf("qv_content: %zu assets\n", result.assets);
    return result.ok ? 0 : 1;
}
