#pragma once
// The twelve remote tuning documents: JSON objects with one member, the root record's array.
// Reading one takes the debug profile's override text when it is not empty, else the remote
// value, and reads it into the root record with the checks of RemoteJson::ReadRecord. Text that is empty,
// not JSON or not an object counts as a document without entries (logged, never fatal); "{}"
// gives a root record without its array, which every reader treats as having no remote data.
//
//     const auto parsed = RemoteDocument::Parse<RemoteLevels>(
//         RemoteDocument::Text(profile.remoteLevelJSON, config.progressionRemoteLevels), "progressionRemoteLevels");
//     if (parsed.hasArray) levels = parsed.root.remoteLevels;

#include "core/remote/RemoteJson.h"

#include <string>
#include <string_view>
#include <tuple>

namespace RemoteDocument {

// The text a document is read from: the override when it is not empty (one blank counts), else
// the remote value.
inline const std::string& Text(const std::string& debugOverride, const std::string& remoteValue) {
    return debugOverride.empty() ? remoteValue : debugOverride;
}

template <class Root>
struct Parsed {
    Root root;              // the root record; its array is empty when the document has none
    bool hasArray = false;  // whether the document holds its root array
};

// Reads `text` into a fresh root record; `source` (the remote key) names it in warnings.
template <class Root>
Parsed<Root> Parse(std::string_view text, std::string_view source) {
    static_assert(std::tuple_size_v<decltype(engine::FieldsOf<Root>())> == 1, "a root record holds one array");
    Parsed<Root> parsed;
    const RemoteJson::RecordReadResult result = RemoteJson::ReadRecord(text, parsed.root, source);
    if (!result) {
        engine::Debug::LogWarningFormat("Remote {0} could not be read ({1}); it counts as a document without entries",
                                        source, result.error);
        return Parsed<Root>{};
    }
    parsed.hasArray = (result.rootFieldsWithArray & 1) != 0;
    return parsed;
}

}  // namespace RemoteDocument
