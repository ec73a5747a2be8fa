#pragma once
// Builds objects from documents. Prefabs, scenes and data assets are JSON documents:
//
//   {"kind": "scene",  "objects": [<object>, ...]}     the scene's root objects, in order
//   {"kind": "prefab", "objects": [<object>]}          exactly one root
//   {"kind": "data",   "type": "ToolData", "name": "Axe", "fields": {...}}
//
//   <object> = {"id": 1, "name": "Root", "active": true, "layer": 0, "tag": "Untagged",
//               "position": {"x":0,"y":0,"z":0}, "rotation": {"x":0,"y":0,"z":0,"w":1},
//               "scale": {"x":1,"y":1,"z":1},                    (local to the parent)
//               "components": [{"id": 2, "type": "Spinner", "enabled": true, "fields": {...}}],
//               "children": [<object>, ...]}
//
// A specialised transform of a registered type (a RectTransform) is listed among the components,
// with its own fields; it replaces the object's plain transform, keeping "position" and the rest.
//
// Every key but "kind" and "objects" may be left out (defaults: no id, "GameObject", active,
// layer 0, "Untagged", the identity transform, no components, no children). Ids are integers,
// unique in the document, shared by objects and components; fields refer to them as {"id": n}
// and to assets of the catalogue as {"address": "..."} (engine/assets/RefCodec.h).
//
// Reading validates and recovers: an unknown component type, a dangling id, a wrongly typed
// field, a repeated id, an unknown key, a malformed object entry each give a logged message
// naming the document and the place (errors for what is lost, warnings for what is ignored), and
// building goes on with the default. Building never throws.

#include "engine/assets/DataAsset.h"
#include "engine/assets/DocumentContext.h"
#include "engine/io/JsonView.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Transform;

enum class DocumentKind { Scene, Prefab, Data };

// A root object built from a document and the active flag the document gives it. Roots are
// built inactive, so that no creation callback runs before every field is read; the caller
// activates them.
struct BuiltRoot {
    GameObject* object = nullptr;
    bool active = true;
};

class DocumentReader {
public:
    // Parses the text; logs the error (naming the document) and gives none when it is not a JSON
    // object, or when its "kind" is not the one expected.
    static std::optional<JsonDocument> Parse(std::string_view text, DocumentKind expected, const std::string& document);
    // Parse without logging (for the load worker): the message that Parse would log goes to `error`.
    static std::optional<JsonDocument> TryParse(std::string_view text, DocumentKind expected, const std::string& document,
                                                std::string& error);

    static std::string_view KindName(DocumentKind kind);

    // Builds the document's objects: the roots go under `parent` (null: roots of the active
    // scene), inactive; the ids of the document are entered into the context. A prefab document
    // with more than one root builds the first (logged).
    static std::vector<BuiltRoot> BuildObjects(const JsonDocument& document, DocumentKind kind, DocumentContext& context,
                                               Transform* parent);

    // Builds a data document's asset (not adopted by anyone: the caller owns it) and calls its
    // OnLoaded once the fields are read; null when the type is missing or not a registered data
    // asset type (logged).
    static std::unique_ptr<DataAsset> BuildDataAsset(const JsonDocument& document, DocumentContext& context);
};

}  // namespace engine
