// The content tool: builds every generated asset of the game into one folder with its own
// manifest (the build's generated content root, read by the catalogue beside content/).
//
//   qv_content OUTPUT_FOLDER [BAKE_DESCRIPTION.json ...]
//
// The art kit (models), the icons and UI sprites, the sounds and the music come from the tables
// in tools/content/; each bake description bakes one planet's level template. Nothing depends on
// the time, the machine or unseeded randomness: the same sources give the same bytes.
#include "content/ContentOutput.h"
#include "content/GlbWriter.h"
#include "content/Icons.h"
#include "content/Kit.h"
#include "content/LevelBaker.h"
#include "content/Sounds.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: qv_content OUTPUT_FOLDER [BAKE_DESCRIPTION.json ...]\n", stderr);
        return 2;
    }
    content::ContentOutput out(argv[1]);
    for (const content::KitModel& model : content::KitModels()) {
        const std::string path = model.folder + "/" + model.address + ".glb";
        out.Write(path, content::WriteGlb(model.build()));
        out.List(model.address + content::MODEL_SUFFIX, "model", path);
    }
    content::WriteIcons(out);
    content::WriteSounds(out);
    content::WriteMusic(out);
    bool ok = true;
    for (int i = 2; i < argc; ++i) {
        std::ifstream in(argv[i]);
        nlohmann::json description = nlohmann::json::parse(in, nullptr, false);
        std::string error;
        if (description.is_discarded()) {
            std::fprintf(stderr, "qv_content: %s is not valid JSON\n", argv[i]);
            ok = false;
        } else if (!content::WritePlanet(out, description, error)) {
            std::fprintf(stderr, "qv_content: %s: %s\n", argv[i], error.c_str());
            ok = false;
        }
    }
    if (!out.Finish()) ok = false;
    std::printf("qv_content: %zu assets\n", out.Count());
    return ok ? 0 : 1;
}
