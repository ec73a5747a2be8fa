// Scene, prefab and data-asset documents: parsed as each kind, built, run for two frames.
#include "FuzzSupport.h"

#include "engine/assets/DocumentReader.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"

using namespace engine;

// The same bytes go through all three kinds, so one input can reach the scene, prefab and data
// builders in turn. A kind that fails to parse is skipped without stopping the others.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Setup();
    const std::string_view text = fuzz::Text(data, size);
    for (const DocumentKind kind : {DocumentKind::Scene, DocumentKind::Prefab, DocumentKind::Data}) {
        const auto document = DocumentReader::Parse(text, kind, "fuzz");
        if (!document) continue;
        DocumentContext context("fuzz");
        if (kind == DocumentKind::Data) {
            (void)DocumentReader::BuildDataAsset(*document, context);
            continue;
        }
        // BuildObjects finishes before the loop begins, so no root is activated until the whole
        // document has been built.
        for (const BuiltRoot& root : DocumentReader::BuildObjects(*document, kind, context, nullptr))
            if (root.active) root.object->SetActive(true);
        Application::RunHeadless(2, 0.02f);
        Application::Shutdown();
    }
    return 0;
}
