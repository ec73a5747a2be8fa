/*
 * Runs the generators one after another into a single ContentOutput and gathers what went wrong. A
 * bad planet description adds an error and the rest still gets built. The manifest comes last,
 * because it needs every address listed before it.
 */
#include "ContentBuild.h"

#include "ContentOutput.h"
#include "GlbWriter.h"
#include "Icons.h"
#include "Kit.h"
#include "LevelBaker.h"
#include "Sounds.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace content {

ContentBuildResult BuildAllContent(const std::filesystem::path& output, const std::vector<std::filesystem::path>& bakeDescriptions) {
    ContentBuildResult result;
    ContentOutput out(output);
    for (const KitModel& model : KitModels()) {
        const std::string path = model.folder + "/" + model.address + ".glb";
        // The result can be ignored: the output remembers a failed write, and Finish reports it.
        out.Write(path, WriteGlb(model.build()));
        out.List(model.address + MODEL_SUFFIX, "model", path);
    }
    WriteIcons(out);
    WriteSounds(out);
    WriteMusic(out);
    for (const std::filesystem::path& file : bakeDescriptions) {
        std::ifstream in(file);
        // Parses without exceptions. A file that cannot be opened also ends up discarded, and so
        // is reported as invalid JSON.
        const nlohmann::json description = nlohmann::json::parse(in, nullptr, false);
        std::string error;
        if (description.is_discarded())
            result.errors.push_back(file.filename().string() + " is not valid JSON");
        else if (!WritePlanet(out, description, error))
            result.errors.push_back(file.filename().string() + ": " + error);
    }
    if (!out.Finish()) result.errors.push_back("some content could not be written");
    result.ok = result.errors.empty();
    // Counts manifest addresses, not files written.
    result.assets = out.Count();
    return result;
}

}  // namespace content
